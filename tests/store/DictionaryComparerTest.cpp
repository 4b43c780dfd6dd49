/*
 * Checks that two maps compare equal by their contents, whether asked through Equals or the call
 * operator. Values are compared in the default way or by a comparer given to the constructor.
 */
#include "store/DictionaryComparer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <unordered_map>

using data::DictionaryComparer;

TEST(DictionaryComparer, EqualOnlyWithTheSameKeysAndEqualValues) {
    using Map = std::unordered_map<std::string, int>;
    struct Case {
        const char* name;
        Map x, y;
        bool equal;
    };
    const Case cases[] = {
        {"both empty", {}, {}, true},
        {"same pairs", {{"a", 1}, {"b", 2}}, {{"b", 2}, {"a", 1}}, true},
        {"one more key", {{"a", 1}}, {{"a", 1}, {"b", 2}}, false},
        {"other key, same size", {{"a", 1}, {"b", 2}}, {{"a", 1}, {"c", 2}}, false},
        {"other value", {{"a", 1}}, {{"a", 2}}, false},
    };
    const DictionaryComparer<Map> comparer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(comparer.Equals(c.x, c.y), c.equal);
        // Swapping the arguments matters for the extra key: a check that only looks up the keys of
        // {a} in {a, b} would find nothing wrong in that direction.
        EXPECT_EQ(comparer.Equals(c.y, c.x), c.equal);
    }
}

TEST(DictionaryComparer, UsesTheGivenValueComparer) {
    auto sameLetters = [](const std::string& a, const std::string& b) {
        // Passing both end iterators makes std::equal compare lengths too, so a prefix does not
        // match.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char p, char q) { return std::tolower(p) == std::tolower(q); });
    };
    const DictionaryComparer<std::map<int, std::string>, decltype(sameLetters)> comparer(sameLetters);
    EXPECT_TRUE(comparer({{1, "Ace"}}, {{1, "aCE"}}));
    EXPECT_FALSE(comparer({{1, "Ace"}}, {{1, "Two"}}));
}
