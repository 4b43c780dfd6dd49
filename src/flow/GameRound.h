#pragma once
// One deal of the streaming-assets lists: its piles in order, each a list of cards.

#include <optional>
#include <string_view>
#include <vector>

#include "flow/GameRoundCardItem.h"

namespace flow {

class GameRound {
  public:
    std::vector<std::vector<GameRoundCardItem>> cardList;

    // Piles separated by "|", cards by blanks, each card "s-r"; tokens of another form are skipped.
    [[nodiscard]] static GameRound Parse(std::string_view line);
};

}  // namespace flow
