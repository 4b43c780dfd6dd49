/*
 * Covers a validity check for JSON text and the renaming of a property, addressed by plain key or
 * by JSON pointer. A text whose outer brackets do not pair up is refused silently, the others go
 * to the parser. A rename that cannot be done throws std::logic_error and changes nothing.
 */
#include "platform/core/LogLines.h"
#include "store/JsonExtensions.h"

#include <gtest/gtest.h>

using data::JsonExtensions;

TEST(JsonExtensions, IsValidJson) {
    struct Case {
        std::string text;
        bool valid;
        bool logged;  // only a text that reached the parser has a reason to tell
    };
    // "5" and a quoted string are JSON values, yet only objects and arrays count here. "[1,]" has
    // matching ends and so fails in the parser, with a log line. The thousand nested arrays are
    // well formed: they are refused for depth alone.
    const Case cases[] = {
        {" {} ", true, false},
        {"\n[1, 2]\t", true, false},
        {"{", false, false},
        {"abc", false, false},
        {"5", false, false},
        {R"("{}")", false, false},
        {"{]", false, false},
        {R"({"a":})", false, true},
        {"[1,]", false, true},
        {"{} {}", false, true},
        {std::string(1000, '[') + std::string(1000, ']'), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        testing_support::LogLines log;
        EXPECT_EQ(JsonExtensions::IsValidJson(c.text), c.valid);
        EXPECT_EQ(!log.all().empty(), c.logged);
    }
}

TEST(JsonExtensions, RenameKeepsTheValue) {
    auto document = nlohmann::json::parse(R"({"old":{"x":[1,2]},"other":1,"list":[{"a":1}]})");
    JsonExtensions::Rename(document, "old", "new");
    JsonExtensions::Rename(document, nlohmann::json::json_pointer("/list/0/a"), "b");
    EXPECT_EQ(document, nlohmann::json::parse(R"({"new":{"x":[1,2]},"other":1,"list":[{"b":1}]})"));
}

TEST(JsonExtensions, RenameWithoutAParentFails) {
    auto document = nlohmann::json::parse(R"({"a":1,"list":[1]})");
    const auto before = document;
    auto failsWith = [](auto&& rename, const std::string& text) {
        try {
            rename();
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(e.what(), text);
        }
    };
    const std::string missing = "The parent is missing.";
    // The empty pointer names the root, which has no parent to hold a name.
    failsWith([&] { JsonExtensions::Rename(document, nlohmann::json::json_pointer(""), "x"); }, missing);
    failsWith([&] { JsonExtensions::Rename(document, nlohmann::json::json_pointer("/nowhere/a"), "x"); },
              missing);
    failsWith([&] { JsonExtensions::Rename(document, "absent", "x"); }, missing);
    // Array elements have positions, not names, so "0" is refused although [1] has such an
    // element.
    failsWith([&] { JsonExtensions::Rename(document["list"], "0", "x"); }, missing);
    // Going ahead would overwrite the value already held under "list".
    failsWith([&] { JsonExtensions::Rename(document, "a", "list"); },
              "Can not add property list. Property with the same name already exists on object.");
    EXPECT_EQ(document, before);
}
