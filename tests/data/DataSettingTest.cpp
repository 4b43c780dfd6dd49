/*
 * These tests check how DataSetting loads, repairs, changes and stores the player's options. The
 * language comes from the stored record or, on a first start, from the device code, and is passed
 * on to the engine's Localization service, so the tests look at the getter, the service and the
 * stored JSON together. A test that plants a record must call Store before the first Instance(),
 * which is where the record is read. The last test covers gift texts, which follow the same
 * language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataGift.h"
#include "data/DataSetting.h"
#include "data/PlayerWorld.h"
#include "engine/localization/Localization.h"

using data::DataSetting;
using data::Language;
using data_test::Date;
using data_test::LogLines;
using data_test::PlayerWorld;

namespace {

// Asks the engine's service rather than DataSetting, so a language that was stored but not passed
// on makes the test fail.
std::string PackageLanguage(PlayerWorld& world) {
    return world.app().Service<engine::Localization>().CurrentLanguageCode();
}

}  // namespace

TEST(Settings, FirstStartDefaultsAreStored) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* setting = DataSetting::Instance();
    EXPECT_TRUE(setting->GetGameSound());
    EXPECT_FALSE(setting->GetGameMusic());
    EXPECT_TRUE(setting->GetGameCardNum());
    EXPECT_EQ(setting->GetGameDifficulty(), 1);
    EXPECT_FALSE(setting->GetGameHandType());
    EXPECT_TRUE(setting->GetNotification());
    EXPECT_EQ(setting->GetTheme(), 0);
    EXPECT_EQ(setting->GetUnLockTheme(), std::vector<int>{0});
    EXPECT_TRUE(setting->GetNewThemeList().empty());

    // No setter has run, so the first Instance() itself wrote the record. The whole object is
    // compared: a new, missing or renamed field fails here, while key order does not matter. The
    // difficulty has no field of its own; it is 1 with these defaults.
    const auto stored = world.StoredJson(DataSetting::SaveName);
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"sound":true,"music":false,"cardnum":true,"handtype":false,
        "notification":true,"Theme":0,"UnLockTheme":[0],"newTheme":[],"language":0})"));
}

// One device code and the three places where the resulting language must show: the setting, the
// engine's language code and a translated text.
struct LanguageCase {
    const char* device;
    Language language;
    const char* packageCode;
    const char* giftTitle;  // the Login gift's text in the chosen language
};

class DeviceLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(DeviceLanguage, FirstStartTakesTheDeviceLanguageWhenItIsOneOfOurs) {
    const LanguageCase c = GetParam();
    LogLines log;
    PlayerWorld world(Date(2027, 1, 15), c.device);
    auto* setting = DataSetting::Instance();
    EXPECT_EQ(setting->GetLanguage(), c.language);
    EXPECT_EQ(PackageLanguage(world), c.packageCode);
    EXPECT_EQ(world.StoredJson(DataSetting::SaveName)["language"], static_cast<int>(c.language));
    EXPECT_EQ(data::DataGift(data::RewardType::Coin, data::GiftFrom::Login).FromDesc(), c.giftTitle);
    // The log line carries the device code as received, even when the language chosen is English
    // instead.
    EXPECT_EQ(log.Count(std::string("InitLanguage: Device CurrentLanguageCode -> ") + c.device), 1);
}

// Codes must match exactly, and whatever does not match becomes English. So "zh" is not taken for
// "zh-TW", "RU" is not taken for "ru", and "it" has no entry.
INSTANTIATE_TEST_SUITE_P(Settings, DeviceLanguage,
                         testing::Values(LanguageCase{"ru", Language::Russian, "ru", "Ежедневный вход"},
                                         LanguageCase{"it", Language::Engilsh, "en", "Daily Login"},
                                         LanguageCase{"en", Language::Engilsh, "en", "Daily Login"},
                                         LanguageCase{"zh-TW", Language::TraditionalChinese, "zh-TW",
                                                      "每日登入"},
                                         LanguageCase{"id", Language::Indonesian, "id", "Login Harian"},
                                         LanguageCase{"zh", Language::Engilsh, "en", "Daily Login"},
                                         LanguageCase{"RU", Language::Engilsh, "en", "Daily Login"}));

TEST(Settings, StoredLanguageOutOfRangeBecomesEnglish) {
    PlayerWorld world(Date(2027, 1, 15), "ru");
    // The planted language 12 lies outside the enum. The device says "ru", yet the result is
    // English: a bad stored value does not fall back to the device language. The correction is
    // also written back as 0.
    world.Store(DataSetting::SaveName, R"({"sound":false,"language":12})");
    auto* setting = DataSetting::Instance();
    EXPECT_EQ(setting->GetLanguage(), Language::Engilsh);
    EXPECT_EQ(PackageLanguage(world), "en");
    EXPECT_EQ(world.StoredJson(DataSetting::SaveName)["language"], 0);
    EXPECT_FALSE(setting->GetGameSound());  // the rest of the record is kept
}

TEST(Settings, StoredThemesOutsideTheTableAreDroppedAndLogged) {
    PlayerWorld world(Date(2027, 1, 15));
    LogLines log;
    // In the unlocked list 2147483647, -1 and 44 fall outside the table and the second 3 is a
    // repeat, which leaves 0, 3 and 43 in their stored order. The new-theme list shrinks to a
    // single 5 in the same way, and the current theme falls back to 0.
    world.Store(
        DataSetting::SaveName,
        R"({"Theme":2147483647,"UnLockTheme":[0,3,2147483647,-1,3,44,43],"newTheme":[5,-2147483648,5]})");
    auto* setting = DataSetting::Instance();
    EXPECT_EQ(setting->GetTheme(), 0);
    EXPECT_EQ(setting->GetUnLockTheme(), (std::vector<int>{0, 3, 43}));
    EXPECT_EQ(setting->GetNewThemeList(), std::vector<int>{5});
    // The list entry and the current theme log different texts, and neither contains the other, so
    // each count of 1 belongs to its own source.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "theme entry 2147483647 ignored"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "theme 2147483647 ignored"), 1);
}

TEST(Settings, StoredLanguageWinsOverTheDevice) {
    PlayerWorld world(Date(2027, 1, 15), "ru");
    DataSetting::Instance()->SetLanguage(Language::Japanese);
    EXPECT_EQ(PackageLanguage(world), "ja");
    // The device code changes to "de" for this start, so Japanese can only have come from the
    // stored record.
    world.Restart(Date(2027, 1, 16), "de");
    EXPECT_EQ(DataSetting::Instance()->GetLanguage(), Language::Japanese);
    EXPECT_EQ(PackageLanguage(world), "ja");
    EXPECT_EQ(DataSetting::Instance()->GetLanguageIndex(), 9);
}

TEST(Settings, SetLanguageOutOfRangeStoresEnglish) {
    PlayerWorld world(Date(2027, 1, 15), "fr");
    auto* setting = DataSetting::Instance();
    for (int value : {11, -1}) {
        setting->SetLanguage(static_cast<Language>(value));
        EXPECT_EQ(setting->GetLanguage(), Language::Engilsh) << value;
        EXPECT_EQ(PackageLanguage(world), "en") << value;
        EXPECT_EQ(world.StoredJson(DataSetting::SaveName)["language"], 0) << value;
        // Moves away from English before the next pass. Otherwise -1 would pass even if
        // SetLanguage simply ignored it.
        setting->SetLanguage(Language::German);
    }
}

TEST(Settings, NewThemesAreWrittenOnlyWhenTheListChanges) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* setting = DataSetting::Instance();
    setting->SetNewTheme(5);
    // A change made behind the record's back shows whether the next call wrote.
    setting->save.Theme = 9;
    // Theme 5 is already listed, so nothing is written and the stored Theme stays 0. Removing the
    // absent 6 does not write either. Removing 5 changes the list and writes the whole record,
    // which carries the 9 along.
    setting->SetNewTheme(5);
    EXPECT_EQ(world.StoredJson(DataSetting::SaveName)["Theme"], 0);
    setting->RemoveNewTheme(6);
    EXPECT_EQ(world.StoredJson(DataSetting::SaveName)["Theme"], 0);
    setting->RemoveNewTheme(5);
    EXPECT_EQ(world.StoredJson(DataSetting::SaveName)["Theme"], 9);
    EXPECT_TRUE(setting->GetNewThemeList().empty());

    // Unlocking adds an entry without looking for an existing one, so 3 appears twice after the
    // default 0. Only loading a record drops repeats.
    setting->SetUnLockTheme(3);
    setting->SetUnLockTheme(3);
    EXPECT_EQ(setting->GetUnLockTheme(), (std::vector<int>{0, 3, 3}));
}

TEST(Settings, ANewAppReadsBackEveryOption) {
    PlayerWorld world(Date(2027, 1, 15), "de");
    auto* setting = DataSetting::Instance();
    // The values set here differ from the defaults, so an option that was not stored would read
    // back wrong.
    setting->SetGameSound(false);
    setting->SetGameMusic(true);
    setting->SetGameCardNum(false);
    setting->SetGameHandType(true);
    setting->SetNotification(false);
    setting->SetTheme(12);
    setting->SetUnLockTheme(12);
    setting->SetNewTheme(20);

    world.Restart(Date(2027, 1, 16), "en");
    setting = DataSetting::Instance();
    EXPECT_FALSE(setting->GetGameSound());
    EXPECT_TRUE(setting->GetGameMusic());
    EXPECT_FALSE(setting->GetGameCardNum());
    // No setter names the difficulty and the record has no field for it, yet it moves from the
    // default 1 to 3 with the options set above and survives the restart.
    EXPECT_EQ(setting->GetGameDifficulty(), 3);
    EXPECT_TRUE(setting->GetGameHandType());
    EXPECT_FALSE(setting->GetNotification());
    EXPECT_EQ(setting->GetTheme(), 12);
    EXPECT_EQ(setting->GetUnLockTheme(), (std::vector<int>{0, 12}));
    EXPECT_EQ(setting->GetNewThemeList(), std::vector<int>{20});
    EXPECT_EQ(setting->GetLanguage(), Language::German);
}

TEST(Gifts, OnlyNamedOriginsHaveAText) {
    PlayerWorld world(Date(2027, 1, 15), "fr");
    EXPECT_EQ(data::DataGift(data::RewardType::MagicWand, data::GiftFrom::AdVideo, 2).FromDesc(),
              "Regardez une vidéo pour recevoir un cadeau");
    // FromDesc returns an optional, and an origin without a text gives nullopt rather than an
    // empty string.
    EXPECT_EQ(data::DataGift(data::RewardType::Coin, data::GiftFrom::Unknow).FromDesc(), std::nullopt);
    const data::DataGift gift(data::RewardType::MagicWand, data::GiftFrom::Login, 3);
    EXPECT_EQ(gift.count, 3);
}
