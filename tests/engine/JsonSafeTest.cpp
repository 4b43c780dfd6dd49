/*
 * Feeds hostile and malformed text to the JSON parser and writer and expects a refusal they can
 * test for, not an exception. One table drives the parser through nesting, strings, truncation and
 * bad encoding, then separate tests cover the byte limit and writing.
 */
#include "engine/JsonSafe.h"

#include <gtest/gtest.h>

using engine::ParseJsonSafe;

TEST(ParseJsonSafe, RefusesWithoutThrowing) {
    struct Case {
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {R"({"a":[1,{"b":"]]]]"}]})", true},  // brackets inside strings do not count as nesting
        {"", false},
        {"{", false},
        {R"({"a":1,})", false},
        {"\"\\\"[[[[\"", true},  // an escaped quote does not end the string
        {std::string(10, '[') + std::string(10, ']'), true},
        {std::string(65, '[') + std::string(65, ']'), false},  // one level past the limit
        {std::string(200000, '['), false},                     // deep enough to hurt a recursive parser
        {"\xff\xfe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        const auto parsed = ParseJsonSafe(c.text, engine::kJsonMaxBytes, engine::kJsonMaxDepth, &error);
        EXPECT_EQ(parsed.has_value(), c.parses);
        // The error string is fresh for each case, so a refusal must fill it and a success must
        // leave it empty.
        EXPECT_EQ(error.empty(), c.parses);
    }
}

TEST(ParseJsonSafe, RefusesTextOverTheSizeLimit) {
    const std::string text = R"({"a":")" + std::string(100, 'x') + R"("})";
    // The text is 6 + 100 + 2 = 108 bytes, and the limit is inclusive: 108 passes, 107 is refused.
    EXPECT_TRUE(ParseJsonSafe(text, text.size()).has_value());
    EXPECT_FALSE(ParseJsonSafe(text, text.size() - 1).has_value());
}

TEST(DumpJsonSafe, AnswersNoneForTextThatIsNotUtf8) {
    EXPECT_EQ(engine::DumpJsonSafe(nlohmann::json{{"a", 1}}), R"({"a":1})");
    std::string error;
    EXPECT_FALSE(engine::DumpJsonSafe(nlohmann::json{{"a", "\xc3"}}, &error).has_value());
    EXPECT_FALSE(error.empty());
}
