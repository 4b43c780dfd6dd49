/*
 * Checks how option strings such as "a=1;b=2" are split and read as typed values, then how
 * AdConfig picks a source of those strings at start-up. The fixture writes a packaged table into a
 * temporary folder, builds an app on it and counts the ready broadcasts. A scripted source stands
 * in for the remote side, so a test decides when it becomes ready and what it serves. Control then
 * runs through Init, which only schedules work, and through the frames and virtual seconds the
 * test steps, after which the parsed fields are compared. The last tests read the packaged table
 * directly, first with made-up content and then as the game ships it.
 */
#include "ads/config/AdConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/config/DefaultConfig.h"
#include "ads/config/FirebaseRemoteConfig.h"
#include "ads/config/RemoteConfigMode.h"
#include "engine/App.h"
#include "platform/core/LogLines.h"
#include "platform/core/Messenger.h"
#include "platform/core/MessengerMessages.h"
#include "support/TempDir.h"

using pz::AdConfig;
using pz::OptionDict;
using pz::RemoteMode;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the dictionary in its iteration order, so comparing the result checks the order of the
// keys as well as their values. A dictionary that sorted its keys would fail the case that expects
// "b" before "a".
Pairs Entries(const OptionDict& dict) {
    return Pairs(dict.begin(), dict.end());
}

// A source that serves a fixed map and becomes ready when the test says so.
struct ScriptedSource : pz::RemoteConfigProvider {
    // Compared with the configured mode when AdConfig chooses among its candidates. The tests that
    // leave both at their defaults get this source picked, so Engine has to stay the value here.
    RemoteMode mode = RemoteMode::Engine;
    bool ready = false;
    // Counts the starts, which lets a test tell a source that was started once from one that was
    // passed over.
    int inits = 0;
    std::map<std::string, std::string> values;
    void Init() override { ++inits; }
    bool Ready() override { return ready; }
    // A missing key and an empty value look the same to the caller, since both give an empty
    // string.
    std::string GetValue(const std::string& key) override {
        const auto it = values.find(key);
        return it == values.end() ? "" : it->second;
    }
    RemoteMode GetMode() override { return mode; }
    // Ignores the map: the key "broken" gives the failure path, any other key gives 2.75, whose
    // fraction shows how an integer read rounds.
    pz::ValueResult<double> DoubleValue(const std::string& key) override {
        if (key == "broken") return pz::ValueResult<double>::Failed("not a number");
        return {2.75, ""};
    }
};

}  // namespace

// A piece is cut at its first equals sign, so "a=b=c" gives the key "a" with the value "b=c". From
// ";;x;=5;y=" only "y" survives: empty pieces, a piece without an equals sign and a piece with an
// empty key are dropped, while an empty value is kept.
TEST(OptionStringTest, ParserParams2DictFollowsTheSplittingRules) {
    const struct {
        const char* text;
        Pairs expected;
    } cases[] = {
        {"", {}},
        {"a=b=c", {{"a", "b=c"}}},
        {";;x;=5;y=", {{"y", ""}}},
        {"admob=1;own=0;admob2=2", {{"admob", "1"}, {"own", "0"}, {"admob2", "2"}}},
        {"b=1;a=2;b=3", {{"b", "3"}, {"a", "2"}}},  // a later value replaces, the first place stays
        {" k = v ;", {{" k ", " v "}}},             // nothing is trimmed
        {"url=https://x/?id=a%20b", {{"url", "https://x/?id=a%20b"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Entries(AdConfig::ParserParams2Dict(c.text)), c.expected) << c.text;
}

// This parser differs from the dictionary one in three ways. "a=b=c" has three parts and is
// dropped whole, "=5" stays with an empty key, and a repeated key stays as two entries because the
// result is a plain list.
TEST(OptionStringTest, ParserParamsKeepsOnlyPiecesOfExactlyTwoParts) {
    const struct {
        const char* text;
        Pairs expected;
    } cases[] = {
        {"", {}},
        {"a=b=c", {}},
        {";;x;=5;y=", {{"", "5"}, {"y", ""}}},
        {"a=1;a=2", {{"a", "1"}, {"a", "2"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(AdConfig::ParserParams(c.text), c.expected) << c.text;
}

// A default is answered for a missing key, a null dictionary or text that is not entirely a number
// of the wanted type. Spaces around a number are accepted: the parser keeps " -12 " untrimmed and
// the integer read still gives -12.
TEST(OptionStringTest, TypedOptionsFallBackToTheirDefault) {
    const OptionDict opts =
        AdConfig::ParserParams2Dict("n= -12 ;plus=+7;big=99999999999;x=1x;f=2.5;s=text;e=;two=+-3;lone=+");
    EXPECT_EQ(AdConfig::GetOptAsInt(opts, "n", 0), -12);
    EXPECT_EQ(AdConfig::GetOptAsInt(opts, "plus", 0), 7);
    // The number does not fit a 32-bit int, so the default 4 comes back rather than a wrapped or
    // clamped value.
    EXPECT_EQ(AdConfig::GetOptAsInt(opts, "big", 4), 4);
    EXPECT_EQ(AdConfig::GetOptAsInt(opts, "x", 5), 5);
    EXPECT_EQ(AdConfig::GetOptAsInt(opts, "f", 6), 6);
    EXPECT_EQ(AdConfig::GetOptAsInt(opts, "e", 8), 8);
    EXPECT_EQ(AdConfig::GetOptAsInt(opts, "missing", 9), 9);
    EXPECT_EQ(AdConfig::GetOptAsInt(opts, "two", 10), 10);  // one sign at most
    EXPECT_EQ(AdConfig::GetOptAsInt(opts, "lone", 11), 11);
    EXPECT_DOUBLE_EQ(AdConfig::GetOptAsDoublt(opts, "two", 12), 12.0);
    EXPECT_EQ(AdConfig::GetOptAsInt(nullptr, "n", 3), 3);
    EXPECT_DOUBLE_EQ(AdConfig::GetOptAsDoublt(opts, "f", 0), 2.5);
    EXPECT_DOUBLE_EQ(AdConfig::GetOptAsDoublt(opts, "s", 1), 1.0);
    EXPECT_EQ(AdConfig::GetOptAsString(opts, "s", "d"), "text");
    // For strings a present but empty value counts as an answer, unlike the integer read of the
    // same key above, which falls back to 8.
    EXPECT_EQ(AdConfig::GetOptAsString(opts, "e", "d"), "");
    EXPECT_EQ(AdConfig::GetOptAsString(nullptr, "s", "d"), "d");
}

namespace {

// Each test calls Start before it touches the configuration, because Start builds the app whose
// frames drive the routine and adds the listener that counts broadcasts.
struct AdConfigWorld : testing::Test {
    testing_support::TempDir assets;
    std::unique_ptr<engine::App> app;
    int readyBroadcasts = 0;

    // An app whose packaged table is `table` (none: no table at all).
    void Start(const std::optional<std::string>& table) {
        // The folder has to exist first, since a file stream does not create directories. The
        // stream below is a temporary that closes at the end of its statement, so the table is
        // complete on disk before the app is built.
        std::filesystem::create_directories(assets / "Text");
        if (table) std::ofstream(assets / "Text/default.csv") << *table;
        engine::AppOptions options;
        options.assetsDir = assets.path();
        app = std::make_unique<engine::App>(options);
        // Added before a test calls Init, so that no broadcast can go uncounted.
        pz::Messenger::AddListener<>(pz::MESSAGE_ADCONFIG_READY, [this] { ++readyBroadcasts; });
    }
    AdConfig& config() { return *AdConfig::Instance(); }
};

// The third column holds the options. Retry count 4 and age 13 differ from what the scripted
// sources give, so a test that finds them knows the values came from this table.
const char* kTable =
    "key,note,value\n"
    "ad_provider,x,admob=1;own=0;admob2=2\n"
    "ad_opts,x,banner_on=2;full_on=1;rewardedvideo_on=1;retry_times=4\n"
    "age_opts,x,forchild=13\n";

}  // namespace

// Init alone leaves the configuration not ready, even with a source that is ready already. The
// choice, the parse and the broadcast all happen in the first frame after it.
TEST_F(AdConfigWorld, AReadySourceIsParsedInTheNextFrameAndBroadcastOnce) {
    Start(kTable);
    auto source = std::make_shared<ScriptedSource>();
    source->ready = true;
    source->values = {{"ad_provider", "admob=1;own=0;admob2=2"},
                      {"ad_opts", "banner_on=2;full_on=1;rewardedvideo_on=1;mediation2=1"},
                      {"app_opts", "force_redirect=3;redirect_url=https://s/?id=a=b;ad_after_rate=1"}};
    // The packaged table comes first in the list and is still not taken, because the mode decides
    // and not the position.
    config().Init({std::make_shared<pz::DefaultConfig>(), source});
    EXPECT_FALSE(config().ready());
    app->StepFrames(1);
    ASSERT_TRUE(config().ready());
    EXPECT_EQ(config().remoteConfig, source);
    // Only providers set to 1 are listed, in the order of the string, so "own=0" is left out.
    EXPECT_EQ(config().providers, (std::vector<std::string>{"admob", "admob2"}));
    EXPECT_FALSE(config().showBanner);  // 2 is not on
    EXPECT_TRUE(config().showInterstitial);
    EXPECT_TRUE(config().showRewardedVideo);
    EXPECT_TRUE(config().IsMediationOpen());
    EXPECT_EQ(config().force_redirect, 3);
    EXPECT_EQ(config().redirect_url, "https://s/?id=a=b");
    EXPECT_TRUE(config().adAfterRate);
    // "full_opts_extra" absent: the parse replaces the 3 of Init with 0.
    EXPECT_EQ(config().show_interval, 0);
    EXPECT_EQ(config().video_menu, 10);
    // The packaged table says 13, but a chosen source is not topped up from it. This source has no
    // "age_opts", so the built-in 18 stays.
    EXPECT_EQ(config().forChildAge, 18);
    EXPECT_EQ(readyBroadcasts, 1);
    EXPECT_EQ(AdConfig::GetOptAsInt(config().GetOpts("app_opts"), "force_redirect", 0), 3);
}

// The routine looks once at the start and again after each one-second wait. At 9.9 s nine waits
// are over and nothing is decided; at 10.1 s the tenth has ended and the packaged table is parsed
// instead.
TEST_F(AdConfigWorld, ANeverReadySourceFallsBackToThePackagedTableAfterTheTenthWait) {
    Start(kTable);
    testing_support::LogLines log;
    auto source = std::make_shared<ScriptedSource>();
    config().Init({std::make_shared<pz::DefaultConfig>(), source});
    app->StepFrames(1);
    EXPECT_EQ(source->inits, 1);
    app->Advance(9.9);
    EXPECT_FALSE(config().ready());
    EXPECT_EQ(readyBroadcasts, 0);
    // Until a source is taken there are no options to read, and asking for them gives an empty
    // dictionary rather than an error.
    EXPECT_TRUE(config().GetOpts("ad_opts").empty());
    app->Advance(0.2);
    ASSERT_TRUE(config().ready());
    EXPECT_EQ(readyBroadcasts, 1);
    EXPECT_EQ(config().remoteConfig->GetMode(), RemoteMode::Local);
    EXPECT_EQ(config().providers, (std::vector<std::string>{"admob", "admob2"}));
    EXPECT_EQ(config().retry_times, 4);
    EXPECT_EQ(config().forChildAge, 13);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Init...AdConfig, local config ready."));
}

// When the tenth wait ends there is no table to fall back on, so the routine must go on polling
// rather than finish without a configuration.
TEST_F(AdConfigWorld, WithoutATableANeverReadySourceKeepsPollingOnceASecond) {
    Start(std::nullopt);
    testing_support::LogLines log;
    config().Init({std::make_shared<ScriptedSource>()});
    app->StepFrames(1);
    app->Advance(30);
    EXPECT_FALSE(config().ready());
    std::size_t polls = 0;
    for (const auto& line : log.At(engine::LogLevel::Info))
        polls += line.find("Init...AdConfig, remoteConfig not ready.") != std::string::npos;
    EXPECT_EQ(polls, 31u);  // once at the start, then after every one of the 30 waits
}

// The source turns ready at 4 s, between two polls. The poll at 5 s notices it, which is why the
// clock moves on by 1.1 s and not less.
TEST_F(AdConfigWorld, ASourceReadyLateIsStillTakenBeforeTheFallback) {
    Start(kTable);
    auto source = std::make_shared<ScriptedSource>();
    source->values = {{"ad_opts", "banner_on=1"}};
    config().Init({source});
    app->StepFrames(1);
    app->Advance(4);
    source->ready = true;
    app->Advance(1.1);
    ASSERT_TRUE(config().ready());
    EXPECT_EQ(config().remoteConfig, source);
    EXPECT_TRUE(config().showBanner);
}

// The second Init must not start another routine while the first is still pending. Three frames
// are stepped so that a second parse or broadcast would have time to show up in the counters.
TEST_F(AdConfigWorld, InitTwiceStartsOneRoutine) {
    Start(kTable);
    auto source = std::make_shared<ScriptedSource>();
    source->ready = true;
    source->values = {{"ad_provider", "admob=1"}};
    config().Init({source});
    config().Init({source});
    EXPECT_EQ(config().runningRoutineCount(), 1u);
    app->StepFrames(3);
    EXPECT_EQ(source->inits, 1);
    EXPECT_EQ(readyBroadcasts, 1);
    EXPECT_EQ(config().providers, std::vector<std::string>{"admob"});  // appended once
}

TEST_F(AdConfigWorld, TheConfiguredModePicksTheSourceAndNoMatchUsesTheTable) {
    Start(kTable);
    auto engineSource = std::make_shared<ScriptedSource>();
    engineSource->ready = true;
    pz::RemoteConfigMode::Set(RemoteMode::Firebase);
    // The candidate is ready but its mode is Engine, so it is neither started nor used. With no
    // match there is nothing to wait for: the table is taken in the first frame, although it was
    // not in the list.
    config().Init({engineSource});
    app->StepFrames(1);
    ASSERT_TRUE(config().ready());
    EXPECT_EQ(config().remoteConfig->GetMode(), RemoteMode::Local);
    EXPECT_EQ(engineSource->inits, 0);
}

TEST_F(AdConfigWorld, TypedWholeValuesAnswerTheDefaultUntilReadyAndWhenTheGetterFails) {
    Start(kTable);
    testing_support::LogLines log;
    auto source = std::make_shared<ScriptedSource>();
    source->ready = true;
    EXPECT_DOUBLE_EQ(config().DoubleValue("k", 1.5), 1.5);
    config().Init({source});
    app->StepFrames(1);
    EXPECT_DOUBLE_EQ(config().DoubleValue("k", 1.5), 2.75);
    // The integer read goes through the double 2.75 and cuts off the fraction; rounding would give
    // 3.
    EXPECT_EQ(config().IntVal("k", 0), 2);
    // A ready source whose conversion fails still yields the caller's default, and the failure
    // text goes to the log as a warning.
    EXPECT_DOUBLE_EQ(config().DoubleValue("broken", 1.5), 1.5);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "get DoubleValue failed:not a number"));
}

// Lines are split at commas and the third column is the value, so "24,72" loses its second half.
// The carriage return is not part of the value either.
TEST_F(AdConfigWorld, ThePackagedTableSkipsBlankAndShortLinesAndCutsValuesAtACommaButNotTheLastLine) {
    Start(
        "key,note,value\n"
        "ad_opts,x,banner_on=1\n"
        "\n"
        "short,line\n"
        "notification,x,exe=1;timespan=24,72\n"
        "ad_opts,x,banner_on=1;full_on=1\r\n"
        "empty,x,\n");
    testing_support::LogLines log;
    pz::DefaultConfig table;
    table.Init();
    ASSERT_TRUE(table.Ready());
    // Line numbers in the warning start at zero with the header, which makes the blank line number
    // 2.
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "default line : 2 is empty!"));
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);  // the final line feed is no blank line
    // A line with fewer than three columns is dropped silently; the single warning counted above
    // belongs to the blank line.
    EXPECT_EQ(table.defaultParams.count("short"), 0u);
    EXPECT_EQ(table.GetValue("notification"), "exe=1;timespan=24");
    EXPECT_EQ(table.GetValue("ad_opts"), "banner_on=1;full_on=1");  // the later line wins
    EXPECT_EQ(table.defaultParams.count("empty"), 1u);
    EXPECT_EQ(table.GetValue("key"), "");  // the header is no entry
}

TEST_F(AdConfigWorld, AMissingTableLeavesTheLocalSourceNotReady) {
    Start(std::nullopt);
    pz::DefaultConfig table;
    table.Init();
    EXPECT_FALSE(table.Ready());
    EXPECT_EQ(table.GetValue("ad_opts"), "");
}

TEST(ShippedTableTest, TheGameShipsAdsOnEveryThirdGameWithRewardedVideosAndRatingPrompts) {
    engine::App app;
    testing_support::LogLines log;
    // No candidates are given, so the shipped table is taken in the first frame without the ten
    // waits.
    AdConfig::Instance()->Init({});
    app.StepFrames(1);
    AdConfig& config = *AdConfig::Instance();
    ASSERT_TRUE(config.ready());
    EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty());
    EXPECT_EQ(config.providers, (std::vector<std::string>{"admob", "own"}));
    EXPECT_TRUE(config.showBanner && config.showInterstitial && config.showRewardedVideo);
    EXPECT_EQ(config.show_interval, 3);
    EXPECT_GT(config.show_cd, 0);
    EXPECT_EQ(config.full_mode, AdConfig::FULL_MODE_TIMES);
    EXPECT_EQ(AdConfig::GetOptAsInt(config.GetOpts("app_opts"), "rate_pop", 0), 3);
    EXPECT_EQ(AdConfig::GetOptAsInt(config.GetOpts("notification"), "exe", 0), 1);
    EXPECT_FALSE(config.IsMediationOpen());
    for (const char* key : {"banner_opts", "full_opts", "video_opts", "admob_ids", "openad_id", "own_opts"})
        EXPECT_FALSE(config.GetOpts(key).empty()) << key;
    // The notes at the top of the table must stay notes: a note line with two commas becomes an entry,
    // of this table and of the Firebase defaults built from it.
    pz::DefaultConfig table;
    table.Init();
    for (const auto& [key, value] : table.defaultParams) EXPECT_FALSE(key.starts_with("#")) << key;
    for (const auto& [key, value] : pz::FirebaseRemoteConfig::LoadDefaults())
        EXPECT_FALSE(key.starts_with("#")) << key;
}
