#pragma once
// One card of a streaming-assets deal line, written "s-r" with the file's own suit numbering.

namespace flow {

class GameRoundCardItem {
  public:
    int rank = 0;
    int suit = 0;

    [[nodiscard]] bool IsSameColor(const GameRoundCardItem& other) const {
        return suit % 2 == other.suit % 2;
    }
    // The file numbers suits the other way round: 3 - s for 0..3, anything else 0.
    [[nodiscard]] static int TranslateToMySuit(int s) { return s >= 0 && s <= 3 ? 3 - s : 0; }
};

}  // namespace flow
