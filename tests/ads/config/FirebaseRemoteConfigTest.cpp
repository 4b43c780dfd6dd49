/*
 * Launches the app repeatedly at chosen dates against a local fetch endpoint and checks when
 * FirebaseRemoteConfig asks the server and what AdConfig ends up with. The data folder outlives
 * each launch, so stored values and a throttling deadline carry over just as they would on a
 * device. Each test sets the server's answer, launches, settles until the request is done, and
 * then compares the number of hits with the parsed configuration. The tests at the end cover the
 * defaults built from the packaged table and the typed reading of single values.
 */
#include "ads/config/FirebaseRemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ads/config/AdConfig.h"
#include "ads/config/DefaultConfig.h"
#include "ads/config/HttpRemoteConfigService.h"
#include "ads/config/RemoteConfigMode.h"
#include "engine/App.h"
#include "engine/net/WebRequests.h"
#include "platform/core/LogLines.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

using pz::AdConfig;
using pz::RemoteMode;

namespace {

struct FirebaseWorld : testing::Test {
    testing_support::LocalHttpServer http;
    testing_support::TempDir data;
    // Atomic, like the status below, because the handler runs on a server thread while the test
    // reads and sets them.
    std::atomic<int> hits = 0;
    std::atomic<int> status = 200;
    // A plain string shared with the handler, so it may be changed only while no request is in
    // flight. The tests do so before a launch or after Settle.
    std::string body =
        R"({"entries":{"ad_opts":"banner_on=1;full_on=0","ratio":"0.25","word":"maybe"},"state":"UPDATE"})";
    std::unique_ptr<engine::App> app;
    std::shared_ptr<pz::FirebaseRemoteConfig> source;

    void SetUp() override {
        http.server.Get("/fetch", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = status;
            // Retry-After counts in seconds, so a fetch refused at 10:00:00 may not be repeated
            // before 10:02:00.
            if (status == 429) res.set_header("Retry-After", "120");
            res.set_content(body, "application/json");
        });
        ASSERT_TRUE(http.Start());
    }
    void TearDown() override {
        // Released before the app because the service inside it was built with a reference to that
        // app.
        source.reset();
        app.reset();
    }

    // A launch at `now`, in Firebase mode, with the data folder kept between launches.
    void Launch(const char* now, bool firebaseReady = true) {
        // The previous launch is taken down first, source before app, so two apps do not exist at
        // once. The folder in `data` is left alone, and that is what makes the next launch a
        // relaunch.
        source.reset();
        app.reset();
        engine::AppOptions options;
        options.dataDir = data.path();
        options.now = engine::DateTime::Parse(now);
        app = std::make_unique<engine::App>(options);
        // Has to come before Init starts choosing: the source is only picked when the configured
        // mode is Firebase.
        pz::RemoteConfigMode::Set(RemoteMode::Firebase);
        auto service = std::make_shared<pz::HttpRemoteConfigService>(*app, http.Url("/fetch"));
        source = std::make_shared<pz::FirebaseRemoteConfig>(service, firebaseReady);
        AdConfig::Instance()->Init({std::make_shared<pz::DefaultConfig>(), source});
    }
    // Frames until nothing is in flight or queued (at most 10 s of real time), then two more seconds.
    void Settle() {
        auto& requests = app->Service<engine::WebRequests>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            // Steps of zero length run frames without moving the virtual clock, and at least one
            // is needed because the first frame starts the source. The two seconds at the end then
            // give AdConfig's one-second polling a chance to see the result.
            app->Step(0.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while ((requests.InFlight() > 0 || !app->mainThread().empty()) &&
                 std::chrono::steady_clock::now() < until);
        app->Advance(2);
    }
    AdConfig& config() { return *AdConfig::Instance(); }
};

}  // namespace

TEST_F(FirebaseWorld, FetchedEntriesBecomeTheConfigurationOverThePackagedDefaults) {
    testing_support::LogLines log;
    Launch("2026-03-02T10:00:00");
    Settle();
    ASSERT_TRUE(config().ready());
    EXPECT_EQ(config().remoteConfig->GetMode(), RemoteMode::Firebase);
    EXPECT_TRUE(config().showBanner);
    EXPECT_FALSE(config().showInterstitial);
    EXPECT_EQ(config().show_interval, 3);  // from the defaults: the packaged table
    EXPECT_DOUBLE_EQ(config().DoubleValue("ratio", 1), 0.25);
    // "maybe" is no boolean, so the caller's default is answered and the reason is logged.
    EXPECT_TRUE(config().BoolValue("word", true));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "get BoolValue failed:\"maybe\" cannot be converted"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "FirebaseRemoteConfig Init."));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, " Fetch completed successfully!"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, " Remote data loaded and ready"));
    EXPECT_EQ(hits, 1);
}

// The second launch is 40 minutes after the fetch and the third 70 minutes after it, one on each
// side of the hour.
TEST_F(FirebaseWorld, TheCacheExpiryOfAnHourHoldsAcrossLaunches) {
    Launch("2026-03-02T10:00:00");
    Settle();
    ASSERT_EQ(hits, 1);
    // Swaps the two switches, so the flags alone show whether a launch used the stored values or
    // the new answer.
    body = R"({"entries":{"ad_opts":"banner_on=0;full_on=1"}})";

    Launch("2026-03-02T10:40:00");  // within the hour: the stored values, no request
    Settle();
    EXPECT_EQ(hits, 1);
    ASSERT_TRUE(config().ready());
    EXPECT_TRUE(config().showBanner);
    EXPECT_FALSE(config().showInterstitial);

    Launch("2026-03-02T11:10:00");  // past it: fetched again
    Settle();
    EXPECT_EQ(hits, 2);
    EXPECT_FALSE(config().showBanner);
    EXPECT_TRUE(config().showInterstitial);
}

// A refused fetch leaves AdConfig waiting like any other source that is not ready. Settling takes
// 2 virtual seconds and the advance 8.5, together 10.5, which is past the tenth wait and brings in
// the packaged table.
TEST_F(FirebaseWorld, AThrottledFetchWaitsOutItsRetryAfterEvenAfterARelaunch) {
    status = 429;
    testing_support::LogLines log;
    Launch("2026-03-02T10:00:00");
    Settle();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, " Fetch throttled until "));
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    EXPECT_FALSE(config().ready());
    app->Advance(8.5);
    ASSERT_TRUE(config().ready());
    EXPECT_EQ(config().remoteConfig->GetMode(), RemoteMode::Local);

    // The server would answer properly from here on, so a hit count that stays at 1 proves that
    // the stored deadline held the request back.
    status = 200;
    Launch("2026-03-02T10:01:00");  // 60 s later: still throttled, the server is not asked
    Settle();
    EXPECT_EQ(hits, 1);
    Launch("2026-03-02T10:03:00");
    Settle();
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(config().ready());
    EXPECT_EQ(config().remoteConfig->GetMode(), RemoteMode::Firebase);
}

TEST_F(FirebaseWorld, BadAnswersFailTheFetchWithOneWarningAndTheTableServes) {
    const struct {
        int status;
        const char* body;
        const char* warning;
    } cases[] = {
        {200, "entries", "not JSON"},
        {200, R"([1,2])", "a JSON array"},
        {200, R"({"entries":{"ad_opts":{"full_on":"0"}}})", "the entry \"ad_opts\" is a object"},
        {500, "{}", "HTTP 500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        status = c.status;
        body = c.body;
        // Removes what an earlier launch kept, so each case starts with a real request. In the
        // first round the folder may not exist yet, which remove_all does not treat as an error.
        std::filesystem::remove_all(data.path() / "PzSdk");
        testing_support::LogLines log;
        Launch("2026-03-02T10:00:00");
        Settle();
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, " Fetch encountered an error."));
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, " Fetch failed for unknown reason"));
        const auto warnings = log.At(engine::LogLevel::Warning);
        // The two failure messages above are logged as information; only the reason for the
        // failure is a warning, and it appears once.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        app->Advance(8.5);
        ASSERT_TRUE(config().ready());
        EXPECT_EQ(config().remoteConfig->GetMode(), RemoteMode::Local);
    }
}

TEST_F(FirebaseWorld, WithoutFirebaseTheSourceNeverAsks) {
    // The flag says that Firebase is unavailable, so the source is started without sending a
    // request and stays not ready.
    Launch("2026-03-02T10:00:00", false);
    Settle();
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(source->Ready());
}

// These rules differ from those of DefaultConfig reading the same kind of table: there the later
// line of a key wins and a key with an empty value is kept.
TEST(FirebaseDefaultsTest, TheFirstLineOfAKeyWinsAndEmptyValuesAreLeftOut) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets / "Text");
    std::ofstream(assets / "Text/default.csv")
        << "key,note,value\nk,x,first\nk,x,second\n\nempty,x,\n,x,nokey\n";
    engine::AppOptions options;
    options.assetsDir = assets.path();
    engine::App app(options);
    testing_support::LogLines log;
    const auto defaults = pz::FirebaseRemoteConfig::LoadDefaults();
    EXPECT_EQ(defaults, (pz::RemoteConfigService::Map{{"k", "first"}}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "LoadDefaults default line : 3 is empty!"));
}

// Spaces around a number are accepted, but "1e400" is beyond the range of a double and "nan" is
// refused although common number parsers take it. Empty text is no number, yet as a flag it is a
// valid false.
TEST(ConfigValueTest, TypedReadsTakeOneSignAndTheUsualSpellingsAndFailOnTheRest) {
    const struct {
        const char* text;
        bool numberOk;
        double number;
    } numbers[] = {
        {"0.25", true, 0.25}, {" -2 ", true, -2}, {"+3", true, 3},  {"1e3", true, 1000}, {"+-1", false, 0},
        {"1e400", false, 0},  {"nan", false, 0},  {"2x", false, 0}, {"", false, 0},      {"+", false, 0},
    };
    for (const auto& c : numbers) {
        const auto read = pz::ConfigValue{c.text}.DoubleValue();
        EXPECT_EQ(read.ok(), c.numberOk) << c.text;
        // The value is compared only after a successful read; for failed numbers the test makes no
        // promise about it.
        if (c.numberOk) {
            EXPECT_DOUBLE_EQ(read.value, c.number) << c.text;
        }
    }
    const struct {
        const char* text;
        bool ok;
        bool value;
    } flags[] = {{"TRUE", true, true}, {"on", true, true},  {"0", true, false},
                 {"", true, false},    {"2", false, false}, {"maybe", false, false}};
    for (const auto& c : flags) {
        const auto read = pz::ConfigValue{c.text}.BooleanValue();
        EXPECT_EQ(read.ok(), c.ok) << c.text;
        // Checked for failed reads too: "2" and "maybe" must report a failure and also leave the
        // value false.
        EXPECT_EQ(read.value, c.value) << c.text;
    }
}
