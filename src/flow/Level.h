#pragma once
// One row of a deal table. The queries fill only Id, Code and Cards.

#include <optional>
#include <string>
#include <vector>

namespace flow {

class Level {
  public:
    int Id = 0;
    int Code = 0;
    int Step = 0;
    std::string Cards;
    int Active = 0;

    // The card ids in deal order; none when Cards is empty or a part is not a decimal integer.
    [[nodiscard]] std::optional<std::vector<int>> GetCardIds() const;
    [[nodiscard]] std::string ToString() const;
};

}  // namespace flow
