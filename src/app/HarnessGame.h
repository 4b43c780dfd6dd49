#pragma once
// What the automation harness needs to know of the game on the table: where a card or a pile is on the
// screen, and the game's part of a state dump. The game screen installs one; without it the table
// commands of a script fail with a clear message.

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/Math.h"

namespace app {

class HarnessGame {
  public:
    virtual ~HarnessGame() = default;
    // Window pixels (origin top left) of a point where a press lands on the card itself; none when the
    // card is not on the table or nothing of it can take the pointer (wholly covered).
    [[nodiscard]] virtual std::optional<engine::Vector2> CardTapPoint(int cardId) const = 0;
    // Window pixels of the card's centre.
    [[nodiscard]] virtual std::optional<engine::Vector2> CardCenter(int cardId) const = 0;
    // Window pixels of the centre of the pile's top card, or of the pile when it is empty.
    [[nodiscard]] virtual std::optional<engine::Vector2> PileTopCenter(int pileId) const = 0;
    [[nodiscard]] virtual std::optional<engine::Vector2> PileCenter(int pileId) const = 0;
    // Adds the game's fields (state, piles, score, ...) to a dump.
    virtual void Dump(nlohmann::json& out) const = 0;
    // The game waits for work of its own on another thread (the winnable check's search), which
    // `settle` waits for as it waits for the network.
    [[nodiscard]] virtual bool Busy() const { return false; }

    // What the table is doing, for the benchmark's frame times; the win dialog counting up and the
    // calendar's celebration are phases of their own.
    enum class Phase { Loading, Deal, Play, AutoComplete, WinDialog, DailyCelebration };
    [[nodiscard]] virtual Phase CurrentPhase() const = 0;
};

}  // namespace app
