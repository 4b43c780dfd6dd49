/*
 * Exercises the localization service: how it maps a language to a table column, loads a table from
 * JSON text and answers lookups, and how a device locale is cut down to a language code. Tests
 * that need a running app mostly build a PlayerWorld, take the service from it and either read the
 * table it already has or load their own text over it. The locale suite at the end calls a static
 * function and needs no app. A lookup that finds nothing is expected to give an empty string.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/Language.h"
#include "data/PlayerWorld.h"
#include "engine/localization/Localization.h"

using data_test::Date;
using data_test::LogLines;
using data_test::PlayerWorld;
using engine::Localization;

TEST(Localization, ThePackagedTableHasAColumnForEveryLanguageInOrder) {
    PlayerWorld world(Date(2027, 1, 15));
    auto& package = world.app().Service<Localization>();
    // The column number has to equal the position in kLanguageCodes, so a language inserted in
    // only one of the two places fails here.
    for (std::size_t i = 0; i < data::kLanguageCodes.size(); ++i)
        EXPECT_EQ(package.LanguageColumn(data::kLanguageCodes[i]), static_cast<int>(i))
            << data::kLanguageCodes[i];
    for (const char* key : {"DAILY_LOGIN_TITLE", "TIP_GIFT_DETAIL"})
        for (int column = 0; column < static_cast<int>(data::kLanguageCodes.size()); ++column)
            EXPECT_FALSE(package.GetTermTranslation(key, column).empty()) << key << " " << column;
}

TEST(Localization, LookupsFollowTheCurrentLanguage) {
    PlayerWorld world(Date(2027, 1, 15), "de");
    auto& package = world.app().Service<Localization>();
    ASSERT_TRUE(package.LoadTable(
        R"({"languages":["en","de"],"terms":{"PLAY":["Play","Spielen"],"ONLY_EN":["Only"]}})"));
    EXPECT_EQ(package.GetTermTranslation("PLAY"), "Spielen");
    package.SetCurrentLanguageCode("en");
    EXPECT_EQ(package.GetTermTranslation("PLAY"), "Play");
    package.SetCurrentLanguageCode("ko");  // no such column
    EXPECT_EQ(package.GetTermTranslation("PLAY"), "");
    // Column 1 lies past the end of ONLY_EN's one-cell row; it reads as empty and does not fall
    // back to English.
    EXPECT_EQ(package.GetTermTranslation("ONLY_EN", 1), "");
    EXPECT_EQ(package.GetTermTranslation("MISSING", 0), "");
    EXPECT_EQ(package.GetTermTranslation("PLAY", -1), "");
}

TEST(Localization, AMalformedTableAnswersEmptyWithAnErrorLine) {
    PlayerWorld world(Date(2027, 1, 15));
    auto& package = world.app().Service<Localization>();
    // The texts fail at different depths: two do not parse, one is not an object, one has a string
    // for its languages and one has no terms.
    for (const char* text : {"", "{", "[]", R"({"languages":"en","terms":{}})", R"({"languages":["en"]})"}) {
        LogLines log;
        EXPECT_FALSE(package.LoadTable(text)) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Localization: malformed table"), 1) << text;
        // The packaged table has this term, so an empty answer means that a refused load leaves no
        // older table behind.
        EXPECT_EQ(package.GetTermTranslation("DAILY_LOGIN_TITLE", 0), "") << text;
    }
    // Cells that are not text read as empty; the rest of the row stays usable.
    ASSERT_TRUE(package.LoadTable(R"({"languages":["en","fr"],"terms":{"K":[3,"Trois"],"L":"x"}})"));
    EXPECT_EQ(package.GetTermTranslation("K", 0), "");
    EXPECT_EQ(package.GetTermTranslation("K", 1), "Trois");
    EXPECT_EQ(package.GetTermTranslation("L", 0), "");
}

TEST(Localization, AMissingTableFileAnswersEmpty) {
    testing_support::TempDir assets;
    engine::AppOptions options;
    options.assetsDir = assets.path();
    options.language = "fr";
    engine::App app(options);
    // The sink is attached after the app is built and must still catch the error, so the table is
    // read no earlier than the Service call.
    LogLines log;
    auto& package = app.Service<Localization>();
    EXPECT_EQ(package.CurrentLanguageCode(), "fr");
    EXPECT_EQ(package.GetTermTranslation("DAILY_LOGIN_TITLE"), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Localization: cannot read"), 1);
}

struct LocaleCase {
    const char* locale;
    const char* code;
};

class DeviceLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLocale, BecomesALanguageCode) {
    EXPECT_EQ(Localization::LanguageCodeFromLocale(GetParam().locale), GetParam().code);
}

// Charset and modifier are dropped, and so is the region, except for Chinese, where it tells zh-CN
// from zh-TW.
INSTANTIATE_TEST_SUITE_P(Localization, DeviceLocale,
                         testing::Values(LocaleCase{"ru_RU.UTF-8", "ru"}, LocaleCase{"zh_CN.UTF-8", "zh-CN"},
                                         LocaleCase{"zh_TW", "zh-TW"}, LocaleCase{"pt_BR@euro", "pt"},
                                         LocaleCase{"de", "de"}, LocaleCase{"C", ""}, LocaleCase{"POSIX", ""},
                                         LocaleCase{"C.UTF-8", ""}, LocaleCase{"", ""}));
