#pragma once
// The weighted random choice among loaded items: walk the items in order, add each eligible one's
// weight to a running total and record (total so far, item); draw r in 0 .. total - 1 (0 when the
// total is 0); the chosen item is the first recorded one whose total is at least r (interstitials) or
// greater than r (rewarded formats, where an item of weight 0 is never chosen).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pz {

class AdWeightedPick {
  public:
    enum class Rule { AtLeast, GreaterThan };

    struct Entry {
        std::int64_t runningTotal;
        std::size_t index;  // the caller's index of the item
    };

    // Records an eligible item; answers its running total. A negative weight counts as 0.
    std::int64_t Add(std::int64_t weight, std::size_t index);
    [[nodiscard]] std::int64_t total() const { return total_; }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    // The item chosen for the draw `r`; none when nothing qualifies.
    [[nodiscard]] std::optional<std::size_t> Choose(std::int64_t r, Rule rule) const;
    // Draws r from the app's random source, then chooses.
    [[nodiscard]] std::optional<std::size_t> Draw(Rule rule) const;

  private:
    std::vector<Entry> entries_;
    std::int64_t total_ = 0;
};

}  // namespace pz
