/*
 * Sends the engine's settings download to a real HTTP server on this machine and follows the
 * answer through EngineRemoteConfig into AdConfig. Two clocks are involved: the download runs in
 * real time, while AdConfig's polling and its fallback run on the app's virtual clock. A test
 * therefore launches, waits in real time until the request has ended, and only then advances the
 * virtual clock to the next poll or past the tenth one. The server offers good, malformed,
 * oversized, endless and held answers, and the bad ones have to end in the packaged table.
 */
#include "ads/config/EngineRemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ads/config/AdConfig.h"
#include "ads/config/DefaultConfig.h"
#include "engine/App.h"
#include "engine/net/RemoteSettings.h"
#include "engine/net/WebRequests.h"
#include "platform/core/LogLines.h"
#include "support/LocalHttpServer.h"

using pz::AdConfig;
using pz::RemoteMode;

namespace {

// Fifty times the limit of 1048576 bytes named in the expected warning, so the download has to be
// cut off long before its end.
constexpr std::size_t kFiftyMegabytes = 50u * 1024 * 1024;

// A server that holds its answer until the test lets it go (or 20 s pass).
struct HeldAnswer {
    // Guards the release flag, which the test sets and a server thread waits for.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // Atomic because the test reads it without the mutex while the server thread may be writing
    // it.
    std::atomic<bool> answered = false;

    // Runs on a server thread. The wait checks the flag itself, so a release that came earlier
    // lets it through at once and a spurious wake-up does not.
    void Hold() {
        std::unique_lock lock(mutex);
        released.wait_for(lock, std::chrono::seconds(20), [this] { return release; });
        answered = true;
    }
    void Release() {
        {
            // Setting the flag under the lock keeps a waiter from missing the notification between
            // checking the flag and going to sleep. The flag stays set, so later calls of Hold no
            // longer wait.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }
};

struct EngineConfigWorld : testing::Test {
    testing_support::LocalHttpServer http;
    HeldAnswer held;
    std::unique_ptr<engine::App> app;

    void SetUp() override {
        auto& s = http.server;
        // The returned handler keeps only the pointer to the body, which is fine for string
        // literals because they live as long as the program.
        const auto json = [](const char* body) {
            return [body](const httplib::Request&, httplib::Response& res) {
                res.set_content(body, "application/json");
            };
        };
        s.Get("/config.json", json(R"({"ad_opts":"banner_on=1;full_on=0;rewardedvideo_on=1",
                                        "full_opts_extra":"times=5;cd=30","ratio":2.5,"flag":true})"));
        s.Get("/not-json", json("ad_opts=banner_on=1"));
        s.Get("/array", json(R"([{"ad_opts":"full_on=0"}])"));
        s.Get("/nested", json(R"({"ad_opts":"full_on=0","more":{"ad_opts":"full_on=0"}})"));
        s.Get("/empty-object", json("{}"));
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // The length is announced up front and the body is written as blocks of at most 64
            // KiB, so the server does not build the whole body in memory.
            res.set_content_provider(kFiftyMegabytes, "application/json",
                                     [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         static const std::string block(64 * 1024, ' ');
                                         sink.write(block.data(), std::min(length, block.size()));
                                         return offset < kFiftyMegabytes;
                                     });
        });
        s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // A space every 20 ms keeps the connection busy, so only a limit on the total time can
            // end it. In 1.5 s that makes about 75 bytes, far too few to reach the size limit.
            res.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return sink.write(" ", 1);
            });
        });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        s.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            held.Hold();
            res.set_content(R"({"ad_opts":"full_on=0"})", "application/json");
        });
        ASSERT_TRUE(http.Start());
    }
    void TearDown() override {
        // Lets go of a handler that may still be waiting, which would otherwise occupy its server
        // thread for up to 20 s.
        held.Release();
        app.reset();
    }

    // The game's candidates, with the engine's settings at `url`.
    void Launch(const std::string& url) {
        engine::AppOptions options;
        options.remoteSettingsUrl = url;
        app = std::make_unique<engine::App>(options);
        // Set before the first frame, because that frame starts the download. The short limit
        // makes the endless answer fail well inside the ten seconds StepUntilFetched allows.
        app->Service<engine::RemoteSettings>().SetTimeout(1.5);
        AdConfig::Instance()->Init(
            {std::make_shared<pz::DefaultConfig>(), std::make_shared<pz::EngineRemoteConfig>()});
    }
    // One frame (the configuration starts its source), then, as the harness's settle does, the answer
    // is awaited in real time with the virtual clock standing still (at most 10 s).
    void StepUntilFetched() {
        auto& requests = app->Service<engine::WebRequests>();
        app->StepFrames(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Both conditions are needed, as a request can be finished while work for the main thread
        // is still queued. Pumping that queue directly runs it without a frame, so the virtual
        // clock and AdConfig's polling stay where they are.
        while ((requests.InFlight() > 0 || !app->mainThread().empty()) &&
               std::chrono::steady_clock::now() < until) {
            if (!app->mainThread().empty())
                app->mainThread().Pump();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(requests.InFlight(), 0);
    }
    AdConfig& config() { return *AdConfig::Instance(); }
};

}  // namespace

// The first frame finds the source not ready because the answer is still on its way. The next look
// comes one virtual second later, hence the advance by 1.1 s before the configuration is expected.
TEST_F(EngineConfigWorld, ServedValuesBecomeTheConfiguration) {
    testing_support::LogLines log;
    Launch(http.Url("/config.json"));
    StepUntilFetched();
    app->Advance(1.1);
    ASSERT_TRUE(config().ready());
    EXPECT_EQ(config().remoteConfig->GetMode(), RemoteMode::Engine);
    EXPECT_TRUE(config().showBanner);
    EXPECT_FALSE(config().showInterstitial);
    EXPECT_EQ(config().show_interval, 5);
    EXPECT_EQ(config().show_cd, 30);
    EXPECT_DOUBLE_EQ(config().DoubleValue("ratio", 0), 2.5);
    EXPECT_TRUE(config().BoolValue("flag", false));
    EXPECT_EQ(config().StringValue("missing", "d"), "");  // a ready source answers its own empty value
    // The shipped table does have ad ids, but served settings replace the table as a whole instead
    // of being merged with it.
    EXPECT_TRUE(AdConfig::GetOptAsString(config().GetOpts("admob_ids"), "admob_b", "").empty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "EngineRemoteConfig updated, settings count: 4"));
    EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty());
}

// The array and the nested object both carry "full_on=0". If either were accepted even in part,
// interstitials would be off, whereas the shipped table has them on.
TEST_F(EngineConfigWorld, EveryBadAnswerLeavesThePackagedTableWithOneWarning) {
    testing_support::ResettingPeer resetting;
    const struct {
        std::string url;
        const char* warning;
    } cases[] = {
        {http.Url("/not-json"), "not JSON"},
        {http.Url("/array"), "a JSON array, not an object"},
        {http.Url("/nested"), "the value of \"more\" is a object"},
        {http.Url("/big"), "larger than 1048576 bytes"},
        {http.Url("/endless"), "Timeout"},
        {http.Url("/loop"), "more than 5 redirects"},
        {"http://example.com/config.json", "plain http is only allowed to this machine"},
        {http.Url("/500"), "HTTP 500"},
        {resetting.Url("/config.json"), "remote settings: no settings from"},
        {http.Url("/empty-object"), nullptr},  // well formed, but nothing to be ready with
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Created anew for each case, so the count of warnings covers one launch only.
        testing_support::LogLines log;
        Launch(c.url);
        StepUntilFetched();
        // The download has ended by now, but a failed one does not trigger the fallback early: the
        // ten waits still have to pass.
        EXPECT_FALSE(config().ready());
        app->Advance(10.1);
        ASSERT_TRUE(config().ready());
        EXPECT_EQ(config().remoteConfig->GetMode(), RemoteMode::Local);
        EXPECT_TRUE(config().showInterstitial);  // the shipped table's value
        const auto warnings = log.At(engine::LogLevel::Warning);
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("remote settings:"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        // Assigning a new app would construct it while the old one still existed, so the old one
        // is destroyed first.
        app.reset();
    }
}

// The download must not block the frame that starts it. These virtual seconds pass in far less
// real time, so the request is still open when the fallback happens.
TEST_F(EngineConfigWorld, FramesRunWhileTheServerHoldsItsAnswer) {
    Launch(http.Url("/held"));
    app->StepFrames(1);
    app->Advance(10.1);
    // Ten seconds of frames went by, and the fallback happened, while the server still held the answer.
    EXPECT_FALSE(held.answered);
    ASSERT_TRUE(config().ready());
    EXPECT_EQ(config().remoteConfig->GetMode(), RemoteMode::Local);
    held.Release();
    StepUntilFetched();
    // The late answer reaches the engine's settings; the parsed fields stay as they were.
    EXPECT_EQ(app->Service<engine::RemoteSettings>().GetString("ad_opts"), "full_on=0");
    // The late answer says "full_on=0", but the configuration was parsed once from the table and
    // is not parsed again.
    EXPECT_TRUE(config().showInterstitial);
}

TEST_F(EngineConfigWorld, TheAppsAddressWinsOverTheSettingsAsset) {
    engine::AppOptions options;
    options.remoteSettingsUrl = http.Url("/config.json");
    app = std::make_unique<engine::App>(options);
    pz::EngineRemoteConfig source("http://example.com/ignored.json");
    // The app was given an address of its own, so the one handed to the source's constructor is
    // ignored. The second half starts an app without an address, and there the constructor's one
    // is used.
    source.Init();
    EXPECT_EQ(app->Service<engine::RemoteSettings>().url(), http.Url("/config.json"));
    app.reset();

    app = std::make_unique<engine::App>();
    pz::EngineRemoteConfig fromAsset(http.Url("/config.json"));
    fromAsset.Init();
    fromAsset.Init();  // subscribes and fetches once
    EXPECT_EQ(app->Service<engine::RemoteSettings>().url(), http.Url("/config.json"));
    // No AdConfig is started in this test; the source alone has subscribed and must become ready
    // from the engine's settings.
    StepUntilFetched();
    EXPECT_TRUE(fromAsset.Ready());
    EXPECT_EQ(fromAsset.GetValue("full_opts_extra"), "times=5;cd=30");
}
