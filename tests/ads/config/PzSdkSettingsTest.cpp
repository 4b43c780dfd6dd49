/*
 * Checks how the SDK settings are read from JSON text and put into force. Parse gives a settings
 * object, or none when the text is unusable; Load does the same for the asset in the app's assets
 * folder; Apply writes the mode and the log mask into static state. The cases that touch this
 * state or the assets create an engine App first, and a LogLines object before the calls whose log
 * output they read.
 */
#include "ads/config/PzSdkSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ads/config/RemoteConfigMode.h"
#include "engine/App.h"
#include "platform/core/LogLines.h"
#include "platform/core/PzLog.h"
#include "support/TempDir.h"

using pz::PzSdkSettings;
using pz::RemoteMode;

TEST(PzSdkSettingsTest, FieldsOfTheWrongTypeOrRangeKeepTheirDefaults) {
    std::string why;
    const auto settings = PzSdkSettings::Parse(
        R"({"isDebugLogEnable":false,"isInfoLogEnable":"no","remoteConfigMode":3,
            "remoteSettingsUrl":"https://cfg.example.com/a.json","umengAppKey":7})",
        why);
    ASSERT_TRUE(settings) << why;
    EXPECT_FALSE(settings->isDebugLogEnable);
    EXPECT_TRUE(settings->isInfoLogEnable);
    EXPECT_EQ(settings->remoteConfigMode, RemoteMode::Firebase);
    EXPECT_EQ(settings->remoteSettingsUrl, "https://cfg.example.com/a.json");
    EXPECT_EQ(settings->umengAppKey, "");
    EXPECT_EQ(settings->LogMask(),
              pz::PzLog::Enable_Info | pz::PzLog::Enable_Warning | pz::PzLog::Enable_Error);
    // 9 names no mode, yet the parse succeeds and the default stays, whereas text that is no
    // complete JSON object, such as [1] or a lone brace, gives no settings at all.
    EXPECT_EQ(PzSdkSettings::Parse(R"({"remoteConfigMode":9})", why)->remoteConfigMode, RemoteMode::Engine);
    EXPECT_FALSE(PzSdkSettings::Parse("[1]", why));
    EXPECT_FALSE(PzSdkSettings::Parse("{", why));
}

TEST(PzSdkSettingsTest, ApplyingSetsTheModeAndTheLogMaskAndKeepsKeysOutOfTheLog) {
    engine::App app;
    testing_support::LogLines log;
    std::string why;
    auto settings = PzSdkSettings::Parse(
        R"({"isDebugLogEnable":false,"remoteConfigMode":1,"umengAppKey":"secret-key",
            "firebaseRemoteConfigUrl":"https://fb.example.com/fetch?key=secret-api"})",
        why);
    ASSERT_TRUE(settings);
    settings->Apply();
    EXPECT_EQ(pz::RemoteConfigMode::Get(), RemoteMode::Local);
    // 14 joins the Info, Warning and Error bits: the text turns debug off and leaves the rest at
    // its defaults.
    EXPECT_EQ(pz::PzLog::flag(), 14);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "IsAllow Enable_Debug false"));
    for (const auto& [level, line] : log.all()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(PzSdkSettingsTest, TheShippedAssetLoadsAndAMissingOneLogsAndKeepsTheDefaults) {
    {
        // The block ends this App before a second one is made whose assets folder has had nothing
        // put into it.
        engine::App app;
        const auto shipped = PzSdkSettings::Load();
        ASSERT_TRUE(shipped);
        EXPECT_EQ(shipped->remoteConfigMode, RemoteMode::Engine);
        EXPECT_EQ(shipped->LogMask(), pz::PzLog::DefaultFlag);
    }
    testing_support::TempDir assets;
    engine::AppOptions options;
    options.assetsDir = assets.path();
    engine::App app(options);
    testing_support::LogLines log;
    EXPECT_FALSE(PzSdkSettings::Load());
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Error getting Settings: "));
    EXPECT_EQ(pz::RemoteConfigMode::Get(), RemoteMode::Engine);
}
