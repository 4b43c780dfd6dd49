/*
 * Checks the static helpers of AdUtils against literal inputs and expected values: query lookup,
 * MD5, number parsing, percent decoding, random draws, file writing and the display of control
 * characters. Most cases are plain calls without any setup. The random draws run inside an
 * engine::App built with a chosen seed, and the file cases work in a temporary folder.
 */
#include "ads/core/AdUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/App.h"
#include "support/TempDir.h"

using pz::AdUtils;

TEST(AdUtilsTest, GetUrlParameterReadsTheQuery) {
    // An empty answer stands both for a missing key and for an empty value, so a caller can't tell
    // them apart. "id=a=b" splits into three parts and is passed over, which leaves "id=c" to
    // answer.
    const struct {
        const char* url;
        const char* key;
        const char* expected;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=a&id=b", "id", "b"},  // the last match wins
        {"https://play.google.com/store/apps/details?hl=en", "id", ""},
        {"https://play.google.com/store/apps/details", "id", ""},
        {"market://details?id=com.pz.next&hl=en", "id", "com.pz.next"},
        {"https://x/?id=a=b&id", "id", ""},  // only pieces of exactly two parts count
        {"https://x/?id=a=b&id=c", "id", "c"},
        {"https://x/?=a&id=", "id", ""},
        {"https://x/?ID=a", "id", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AdUtils::GetUrlParameter(c.url, c.key), c.expected) << c.url;
}

TEST(AdUtilsTest, Md5SumIsTheStandardDigestInLowerCaseHex) {
    EXPECT_EQ(AdUtils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(AdUtils::Md5Sum("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(AdUtils::Md5Sum("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // the UTF-8 bytes of "é"
}

TEST(AdUtilsTest, NumbersParseWithBlanksAndSignOrAnswerTheDefault) {
    EXPECT_EQ(AdUtils::ParserInt(" -12 ", 0), -12);
    EXPECT_EQ(AdUtils::ParserInt("+7", 0), 7);
    // Too large for a 32-bit int: overflow gives the default, not a clipped or wrapped number.
    EXPECT_EQ(AdUtils::ParserInt("99999999999", 4), 4);
    EXPECT_EQ(AdUtils::ParserInt("1.5", 4), 4);
    EXPECT_EQ(AdUtils::ParserInt("", 4), 4);
    EXPECT_DOUBLE_EQ(AdUtils::ParserDouble(" 2.5", 0), 2.5);
    EXPECT_DOUBLE_EQ(AdUtils::ParserDouble("nan", 1), 1);
    EXPECT_DOUBLE_EQ(AdUtils::ParserDouble("x", 1), 1);
}

TEST(AdUtilsTest, UnEscapeURLDecodesPercentSequencesAndKeepsMalformedOnes) {
    EXPECT_EQ(AdUtils::UnEscapeURL("https://s/?id=a%2Eb%26c"), "https://s/?id=a.b&c");
    EXPECT_EQ(AdUtils::UnEscapeURL("100%"), "100%");
    EXPECT_EQ(AdUtils::UnEscapeURL("%4"), "%4");
    // The malformed "%zz" is copied through and decoding resumes after it, so "%41" still becomes
    // "A".
    EXPECT_EQ(AdUtils::UnEscapeURL("%zz%41"), "%zzA");
    EXPECT_EQ(AdUtils::UnEscapeURL("a+b"), "a+b");
}

TEST(AdUtilsTest, GetRandomIntStaysInRangeAndRepeatsWithTheSeed) {
    // Each call builds a new app from the seed and destroys it on return, so equal seeds must
    // replay the same 200 draws.
    const auto draws = [](std::uint64_t seed) {
        engine::AppOptions options;
        options.seed = seed;
        engine::App app(options);
        std::vector<int> drawn;
        for (int i = 0; i < 200; ++i) drawn.push_back(AdUtils::GetRandomInt(4));
        return drawn;
    };
    const auto first = draws(3);
    EXPECT_EQ(first, draws(3));
    for (int r : first) EXPECT_TRUE(r >= 0 && r < 4) << r;
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 4u);
    // An empty or negative range answers 0, here with no app from `draws` left alive.
    EXPECT_EQ(AdUtils::GetRandomInt(0), 0);
    EXPECT_EQ(AdUtils::GetRandomInt(-3), 0);
}

TEST(AdUtilsTest, CreateFileMakesTheFolderAndWritesTheBytes) {
    testing_support::TempDir dir;
    const std::string path = (dir / "cache/pics/a.png").string();
    EXPECT_FALSE(AdUtils::isFileExists(path));
    ASSERT_TRUE(AdUtils::CreateFile(path, {1, 2, 0, 255}));
    EXPECT_TRUE(AdUtils::isFileExists(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, (std::vector<char>{1, 2, 0, char(255)}));
    EXPECT_FALSE(AdUtils::isFileExists((dir / "cache").string()));  // a folder is not a file
    // "a.png" is a regular file and can't serve as a folder, so the failure comes back as false.
    EXPECT_FALSE(AdUtils::CreateFile((dir / "cache/pics/a.png/b").string(), {1}));
}

TEST(AdUtilsTest, PrintableShowsControlCharacters) {
    EXPECT_TRUE(AdUtils::HasControlCharacters("ca-app\n"));
    EXPECT_FALSE(AdUtils::HasControlCharacters("ca-app-pub-3940256099942544/6300978111"));
    EXPECT_EQ(AdUtils::Printable("a\nb\x7f"), "a\\x0ab\\x7f");
}
