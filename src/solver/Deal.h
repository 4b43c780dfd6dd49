#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solver {

// Card id n: rank n % 13 + 1, suit group n / 13 (0 spades, 1 hearts, 2 clubs, 3 diamonds).
// Suit groups of equal parity share a colour.
constexpr int kDeckSize = 52;
constexpr int kColumns = 7;
constexpr int kStockSize = 24;

constexpr int RankOf(int id) {
    return id % 13 + 1;
}
constexpr int SuitOf(int id) {
    return id / 13;
}
constexpr bool IsRed(int id) {
    return (id / 13) % 2 == 1;
}
constexpr int CardOf(int suit, int rank) {
    return suit * 13 + rank - 1;
}

// A deal: the 52 card ids in deal order; element 0 lies at the bottom of the deal pile.
using Deal = std::array<int, kDeckSize>;

// The table right after the deal.
struct Layout {
    // Bottom card first; only the last card of each column is face up.
    std::array<std::vector<int>, kColumns> columns;
    // The face-down stock in draw order: stock[0] is the first card a stock tap turns over.
    std::vector<int> stock;
};

Layout LayOut(const Deal& deal);

// "3,17,..." as stored in the deal database; nullopt unless it is a permutation of 0..51.
std::optional<Deal> ParseCards(std::string_view text, char separator = ',');
std::string FormatCards(const Deal& deal, char separator = ',');

// A uniformly shuffled deck, fixed by (seed, index) alone so that any thread can make deal k.
Deal RandomDeal(std::uint64_t seed, std::uint64_t index);

}  // namespace solver
