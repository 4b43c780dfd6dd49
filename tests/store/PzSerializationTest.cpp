/*
 * Checks the JSON forms of the wrappers: a map becomes parallel "keys" and "values" arrays, a list
 * one "target" array.
 */
#include "store/PzSerialization.h"

#include <gtest/gtest.h>

using data::PzSerialization;

TEST(PzSerialization, DictionaryRebuildsOnlyCompletePairs) {
    struct Case {
        const char* json;
        std::map<std::string, int> expected;
    };
    // Pairs are matched by index up to the shorter array: three keys with two values give a and b,
    // and c is dropped. A missing array counts as empty.
    const Case cases[] = {
        {R"({"keys":["a","b","c"],"values":[1,2]})", {{"a", 1}, {"b", 2}}},
        {R"({"keys":["a"],"values":[1,2,3]})", {{"a", 1}}},
        {R"({"keys":["a","a"],"values":[1,2]})", {{"a", 1}}},  // a repeated key keeps its first value
        {R"({"values":[1]})", {}},
        {"{}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ((nlohmann::json::parse(c.json).get<PzSerialization<std::string, int>>().ToDictionary()),
                  c.expected);
    }
}

TEST(PzSerialization, DictionaryWritesItsPairsInItsOrder) {
    // The pair for 2 is given first but written second, because the map sorts by key.
    PzSerialization<int, std::string> wrapped({{2, "two"}, {1, "one"}});
    EXPECT_EQ(nlohmann::json(wrapped).dump(), R"({"keys":[1,2],"values":["one","two"]})");
}

TEST(PzSerialization, ListRoundTrips) {
    const PzSerialization<int> list(std::vector<int>{3, 1, 2});
    const nlohmann::json j = list;
    EXPECT_EQ(j.dump(), R"({"target":[3,1,2]})");
    EXPECT_EQ(j.get<PzSerialization<int>>().ToList(), (std::vector<int>{3, 1, 2}));
}
