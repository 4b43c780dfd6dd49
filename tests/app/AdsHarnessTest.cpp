/*
 * Drives the script runner's ad commands against a simulated ad network and reads the outcome back
 * from the "ads" part of the runner's dump. The fixture builds the ad canvas, installs the
 * simulated service and adds one item to the shared ad list. Each test then requests ads directly
 * on that item, runs script lines to pass the time they need to load, and shows them. Only after
 * that can the dump report an ad on screen, or "ad watch" and "ad close" succeed.
 */
#include "app/AdsHarness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ads/admob/AdAdmob.h"
#include "ads/core/AdSdk.h"
#include "ads/sim/SimulatedAdNetwork.h"
#include "app/ScriptRunner.h"
#include "engine/App.h"
#include "engine/ui/Canvas.h"

namespace {

// The ad canvas where the game has it, the simulated network, and one AdMob item in the ad core's
// list with its ids set by hand.
struct AdsHarnessWorld : ::testing::Test {
    engine::App app{[] {
        engine::AppOptions o;
        o.screen = {720, 1280, 320, {}};
        o.seed = 3;
        return o;
    }()};
    // Must stay below `app`: members are built in order, and the runner takes a reference to the
    // app and steps it through this callback.
    app::ScriptRunner runner{app, {[this](float dt) { app.Step(dt); }, nullptr, nullptr}};
    std::shared_ptr<pz::AdAdmob> item;

    AdsHarnessWorld() {
        engine::Node& router = app.CreateNode("UIControl");
        engine::Node& canvas = router.CreateChild("CanvasAd");
        canvas.SetAnchors({0, 0}, {1, 1});
        canvas.AddComponent<engine::Canvas>();
        pz::sim::AdSimSettings s;
        // The waits in the tests follow from these settings: a load takes 0.5 s, so "wait 0.6" is
        // enough, and an interstitial can't be closed in its first 4 s.
        std::string error;
        EXPECT_TRUE(
            s.ApplyOverrides("fill=1,latency=0.5,countdown.interstitial=4,close.interstitial=4", error));
        pz::MobileAdsService::Install(app, pz::sim::SimulatedAdNetwork::Create(app, s));
        item = std::make_shared<pz::AdAdmob>();
        item->idBanner = "ca-app-pub-1/1";
        item->idInterstitail = "ca-app-pub-1/2";
        pz::AdSdk::Instance()->adList.emplace_back("admob", item);
    }
    bool Line(const std::string& line, std::string& error) {
        // Keeps a message left by an earlier line from satisfying a later check.
        error.clear();
        return runner.RunLine(line, error);
    }
    nlohmann::json Ads() const { return runner.Dump()["ads"]; }
};

TEST_F(AdsHarnessWorld, DumpShowsTheBannerTheFullScreenAdAndWhatEachItemHasLoaded) {
    const nlohmann::json before = {
        {"banner", nullptr},
        {"fullscreen", nullptr},
        {"items",
         {{"admob",
           {{"banner", false}, {"interstitial", false}, {"video", false}, {"rvinterstitial", false}}}}}};
    EXPECT_EQ(Ads(), before);
    item->OnRequestBanner();
    item->OnRequestInterstitial();
    std::string error;
    ASSERT_TRUE(Line("wait 0.6", error)) << error;
    EXPECT_TRUE(Ads()["items"]["admob"]["banner"]);
    EXPECT_TRUE(Ads()["items"]["admob"]["interstitial"]);
    EXPECT_TRUE(Ads()["banner"].is_null());  // loaded, not shown
    item->ShowBanner();
    EXPECT_EQ(Ads()["banner"], "admob");
    item->ShowInterstitial();
    ASSERT_TRUE(Line("frames 1", error)) << error;
    EXPECT_EQ(Ads()["fullscreen"], (nlohmann::json{{"format", "interstitial"}, {"provider", "admob"}}));
    EXPECT_FALSE(Ads()["items"]["admob"]["interstitial"]);  // used up
}

TEST_F(AdsHarnessWorld, AdCloseFailsUntilTheCountdownAllowsItAndAdWatchWaitsForIt) {
    std::string error;
    EXPECT_FALSE(Line("ad close", error));
    EXPECT_FALSE(Line("ad watch", error));
    EXPECT_NE(error.find("no full-screen ad"), std::string::npos) << error;
    // No verb, an unknown verb, and a word too many.
    for (const char* bad : {"ad", "ad open", "ad close now"}) EXPECT_FALSE(Line(bad, error)) << bad;

    item->OnRequestInterstitial();
    ASSERT_TRUE(Line("wait 0.6", error)) << error;
    item->ShowInterstitial();
    ASSERT_TRUE(Line("wait 1", error)) << error;
    // About 1 s of the 4 s countdown has passed, so the refusal must leave the ad open.
    EXPECT_FALSE(Line("ad close", error));
    EXPECT_NE(error.find("not offered"), std::string::npos) << error;
    EXPECT_FALSE(Ads()["fullscreen"].is_null());

    // Timed on the app's clock, not real time: 4 s less the 1 s already waited leaves 3, with 0.05
    // s of slack for whole frames.
    const double before = app.clock().time();
    ASSERT_TRUE(Line("ad watch", error)) << error;
    EXPECT_NEAR(app.clock().time() - before, 3, 0.05);
    // Watching only waits out the countdown; the ad stays up until it is closed.
    ASSERT_TRUE(Line("ad close", error)) << error;
    EXPECT_TRUE(Ads()["fullscreen"].is_null());
}

}  // namespace
