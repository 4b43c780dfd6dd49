#include "ads/core/AdWeightedPick.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using pz::AdWeightedPick;
using Rule = AdWeightedPick::Rule;

TEST(AdWeightedPickTest, RunningTotalsChooseByTheRuleOfTheFormat) {
    constexpr int none = -1;
    const struct {
        std::vector<int> weights;
        Rule rule;
        // The chosen index for r = 0, 1, 2, ... up to the total (one past the draw's range too).
        std::vector<int> chosenFor;
    } cases[] = {
        // Interstitials, priorities 1 and 3: totals 1 and 4; r 0 and 1 give the first, 2 and 3 the second.
        {{1, 3}, Rule::AtLeast, {0, 0, 1, 1, 1}},
        // Rewarded formats, same priorities: the first only for r 0.
        {{1, 3}, Rule::GreaterThan, {0, 1, 1, 1, none}},
        // A weight of 0 is never chosen by the rewarded rule, even when it comes first.
        {{0, 2}, Rule::GreaterThan, {1, 1, none}},
        {{2, 0, 1}, Rule::GreaterThan, {0, 0, 2, none}},
        // Only weights of 0: the total is 0, r is 0, nothing qualifies.
        {{0, 0}, Rule::GreaterThan, {none}},
        // The interstitial rule takes the first whose total is at least r: a weight-0 entry at the
        // front qualifies for r 0 (the core never records one: its items need a priority above 0).
        {{0, 2}, Rule::AtLeast, {0, 1, 1}},
        {{5}, Rule::AtLeast, {0, 0, 0, 0, 0, 0}},
        {{5}, Rule::GreaterThan, {0, 0, 0, 0, 0, none}},
        // Negative weights count as 0, so the totals never fall.
        {{-4, 2}, Rule::GreaterThan, {1, 1, none}},
    };
    for (const auto& c : cases) {
        AdWeightedPick pick;
        for (std::size_t i = 0; i < c.weights.size(); ++i) pick.Add(c.weights[i], i);
        for (std::size_t r = 0; r < c.chosenFor.size(); ++r) {
            const std::optional<std::size_t> chosen = pick.Choose(std::int64_t(r), c.rule);
            const int got = chosen ? int(*chosen) : none;
            EXPECT_EQ(got, c.chosenFor[r])
                << "weights " << testing::PrintToString(c.weights) << " rule "
                << (c.rule == Rule::AtLeast ? "at least" : "greater") << " r " << r;
        }
    }
}

TEST(AdWeightedPickTest, NothingRecordedChoosesNothing) {
    AdWeightedPick pick;
    EXPECT_FALSE(pick.Choose(0, Rule::AtLeast));
    EXPECT_FALSE(pick.Draw(Rule::AtLeast));
    EXPECT_FALSE(pick.Draw(Rule::GreaterThan));
}

TEST(AdWeightedPickTest, HugeWeightsKeepTheirShareWithoutOverflow) {
    AdWeightedPick pick;
    pick.Add(2'000'000'000, 0);
    pick.Add(2'000'000'000, 1);
    EXPECT_EQ(pick.total(), 4'000'000'000);
    EXPECT_EQ(pick.Choose(1'999'999'999, Rule::GreaterThan), 0u);
    EXPECT_EQ(pick.Choose(2'000'000'000, Rule::GreaterThan), 1u);
}
