/*
 * Keeps cumulative weights, so that one random number selects an item by a linear walk.
 */
#include "ads/core/AdWeightedPick.h"

#include <algorithm>

#include "ads/core/AdUtils.h"

namespace pz {

std::int64_t AdWeightedPick::Add(std::int64_t weight, std::size_t index) {
    total_ += std::max<std::int64_t>(weight, 0);
    entries_.push_back({total_, index});
    return total_;
}

// Weights 3, 0, 2 give totals 3, 3, 5: r = 3 chooses the first entry under AtLeast, the third
// under GreaterThan.
std::optional<std::size_t> AdWeightedPick::Choose(std::int64_t r, Rule rule) const {
    for (const Entry& entry : entries_)
        if (rule == Rule::AtLeast ? entry.runningTotal >= r : entry.runningTotal > r) return entry.index;
    return std::nullopt;
}

std::optional<std::size_t> AdWeightedPick::Draw(Rule rule) const {
    if (entries_.empty()) return std::nullopt;
    return Choose(AdUtils::GetRandomInt64(total_), rule);
}

}  // namespace pz
