#pragma once

#include <cstdint>
#include <string>

namespace solver {

// Pile numbers as on the game table.
constexpr int kFirstFoundationPile = 7;  // foundation of suit group s is pile 7 + s
constexpr int kWastePile = 11;           // the front waste pile holds the playable waste card
constexpr int kStockPile = 14;

// One player action: a tap on the stock (draw or turn the waste over), or moving a card together
// with every card above it.
struct GameMove {
    enum class Kind : std::uint8_t { StockTap, Move };
    Kind kind = Kind::StockTap;
    int card = -1;
    int from = kStockPile;
    int to = kStockPile;

    static GameMove Tap() { return {}; }
    static GameMove Move(int card, int from, int to) { return {Kind::Move, card, from, to}; }
    bool operator==(const GameMove&) const = default;
};

// "tap" or "<card>:<from>><to>", e.g. "12:3>7".
std::string ToString(const GameMove& move);

}  // namespace solver
