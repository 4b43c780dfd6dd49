/*
 * Drives the simulated ad network through loading, showing, closing and tearing down, on an app
 * without a window whose clock moves only when a test advances it. Start creates a network with
 * short known timings, Loaded takes an ad through its latency, and Record writes each handler call
 * into a Seen, in order and with its thread. Load results arrive on the network's worker thread,
 * while the views change on the main thread, so a frame step is often needed between an action and
 * its check. The final test has an app of its own, which it destroys with ads still on screen.
 */
#include "ads/sim/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/App.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace pz::sim {
namespace {

// A well-formed unit id, with digits on both sides of the slash. The tests of malformed ids depart
// from this form.
constexpr const char* kUnit = "ca-app-pub-3940256099942544/1033173712";

// A headless app with the ad canvas where the game has it, and a network with fixed timings.
class SimulatedAdNetworkTest : public ::testing::Test {
  protected:
    SimulatedAdNetworkTest() : app(Options()) {
        engine::Node& router = app.CreateNode("UIControl");
        canvas = &router.CreateChild("CanvasAd");
        // Anchors from corner to corner stretch the canvas over the whole screen, so positions on
        // it can be compared with the 720 by 1280 size.
        canvas->SetAnchors({0, 0}, {1, 1});
        canvas->AddComponent<engine::Canvas>();
    }
    // Static, because the constructor needs it to create the app before the other members exist.
    // The fixed seed makes the app's random numbers repeat from run to run.
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.screen = {720, 1280, 320, {}};
        o.seed = 7;
        return o;
    }
    // The test's own entries are put last, and a later entry wins: "refresh=30" replaces the
    // "refresh=0" given here. The fill rate is not set here, so a test that depends on it passes
    // its own. A second call replaces the network held by the fixture.
    void Start(const std::string& overrides) {
        AdSimSettings s;
        std::string error;
        ASSERT_TRUE(
            s.ApplyOverrides("latency=0.5,init=0.2,refresh=0,countdown.interstitial=5,close.interstitial=5,"
                             "countdown.video=6,close.video=2" +
                                 (overrides.empty() ? "" : "," + overrides),
                             error))
            << error;
        network = SimulatedAdNetwork::Create(app, s);
    }
    void Advance(double seconds) { app.Advance(seconds); }

    // What the handlers saw, in order, and on which thread.
    struct Seen {
        // Handlers run on the worker as well as on the test's thread, so adding is locked. The two
        // lists grow together: threads[i] is the thread that events[i] came from.
        std::mutex mutex;
        std::vector<std::string> events;
        std::vector<std::thread::id> threads;
        void Add(std::string e) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(e));
            threads.push_back(std::this_thread::get_id());
        }
    };
    // The handlers keep a reference to the Seen, which must therefore outlive the ads that record
    // into it. The tests declare it before the ad.
    FullScreenHandlers Record(Seen& seen) {
        return {.loaded = [&] { seen.Add("loaded"); },
                .failedToLoad = [&](const AdError& e) { seen.Add("failed " + std::to_string(e.code)); },
                .opening = [&] { seen.Add("opening"); },
                .impression = [&] { seen.Add("impression"); },
                .failedToShow = [&](const AdError& e) { seen.Add("show failed " + std::to_string(e.code)); },
                .userEarnedReward = [&] { seen.Add("reward"); },
                .closed = [&] { seen.Add("closed"); },
                .paid = [&](const AdValue& v) { seen.Add("paid " + v.currencyCode); }};
    }
    // Handlers are set before the load so that no event is missed. The 0.6 seconds go past the
    // latency of 0.5, so the result is known on return. The ad is returned even when its load
    // failed.
    std::shared_ptr<FullScreenAd> Loaded(std::shared_ptr<FullScreenAd> ad, Seen& seen) {
        ad->SetHandlers(Record(seen));
        ad->LoadAd();
        Advance(0.6);
        return ad;
    }
    // Null while no full-screen ad is on the canvas, which is how a test sees that one has gone.
    engine::Node* FullScreenNode() const { return canvas->Find(AdSimOverlay::kFullScreenNode); }

    engine::App app;
    engine::Node* canvas = nullptr;
    std::shared_ptr<SimulatedAdNetwork> network;
};

TEST_F(SimulatedAdNetworkTest, FillsOrFailsByUnitIdAndFillRate) {
    struct Case {
        const char* overrides;
        std::string unit;
        std::string expected;
    };
    // Code 3 stands for a load without a fill and code 1 for a malformed unit id, which fails even
    // at a fill rate of 1. The last case passes its length of 15 so that the zero byte after the
    // 14 visible characters stays in the string; without it the id would be a valid one.
    const std::vector<Case> cases = {
        {"fill=1", kUnit, "loaded"},
        {"fill=0", kUnit, "failed 3"},
        {"fill=1,nofill=ca-app-pub-3940256099942544/1033173712", kUnit, "failed 3"},
        {"fill=1", "", "failed 1"},
        {"fill=1", "admob interstitial", "failed 1"},
        {"fill=1", "ca-app-pub-1/", "failed 1"},
        {"fill=1", "ca-app-pub-1/2\n<script>", "failed 1"},
        {"fill=1", std::string("ca-app-pub-1/2\0", 15), "failed 1"},
    };
    for (const Case& c : cases) {
        Start(c.overrides);
        Seen seen;
        Loaded(network->CreateInterstitial(c.unit), seen);
        // One event and no more: a load ends either as loaded or as failed, never as both.
        ASSERT_EQ(seen.events.size(), 1u) << c.overrides << " " << c.unit;
        EXPECT_EQ(seen.events[0], c.expected) << c.overrides << " " << c.unit;
    }
}

TEST_F(SimulatedAdNetworkTest, FillRateIsTheShareOfLoadsThatFill) {
    Start("fill.interstitial=0.3");
    Seen seen;
    // The ads are held here until their loads have ended, since otherwise each would be released
    // at the end of its turn in the loop.
    std::vector<std::shared_ptr<FullScreenAd>> ads;
    for (int i = 0; i < 1000; ++i) {
        ads.push_back(network->CreateInterstitial(kUnit));
        ads.back()->SetHandlers(Record(seen));
        ads.back()->LoadAd();
    }
    Advance(0.6);
    ASSERT_EQ(seen.events.size(), 1000u);
    const auto filled = std::count(seen.events.begin(), seen.events.end(), "loaded");
    // At a rate of 0.3, about 300 of 1000 loads fill, with a standard deviation of about 14.5. The
    // margin of 50 on either side is more than three of those, yet narrow enough to catch a wrong
    // rate.
    EXPECT_GT(filled, 250);
    EXPECT_LT(filled, 350);
}

TEST_F(SimulatedAdNetworkTest, LoadsCompleteAfterTheLatencyOnTheAppClockFromTheWorkerThread) {
    Start("fill=1");
    Seen seen;
    auto ad = network->CreateRewarded(kUnit);
    ad->SetHandlers(Record(seen));
    ad->LoadAd();
    // The latency is 0.5, so 0.45 seconds fall just short of it and the next 0.1 go past it.
    Advance(0.45);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    Advance(0.1);
    ASSERT_EQ(seen.events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_NE(seen.threads[0], std::this_thread::get_id());
    // Handlers must not assume the main thread, so the test checks both that this is another
    // thread and that it is the network's own.
    EXPECT_EQ(seen.threads[0], network->workerThread());
}

TEST_F(SimulatedAdNetworkTest, InitialisationCompletesOnTheWorkerAfterItsDelay) {
    Start("");
    std::thread::id thread;
    std::vector<AdapterStatus> statuses;
    // The handler writes plain local variables on the worker, and the test reads them only after
    // Advance has returned. This depends on Advance waiting for the work that fell due in that
    // time.
    network->Initialize([&](std::vector<AdapterStatus> s) {
        thread = std::this_thread::get_id();
        statuses = std::move(s);
    });
    // The delay is 0.2 seconds: the first look comes at 0.1, before it has passed, and the second
    // at 0.3.
    Advance(0.1);
    EXPECT_TRUE(statuses.empty());
    Advance(0.2);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_TRUE(statuses[0].ready);
    EXPECT_EQ(thread, network->workerThread());
}

TEST_F(SimulatedAdNetworkTest, InterstitialCloseIsOfferedOnlyWhenTheCountdownEnds) {
    Start("fill=1");
    Seen seen;
    auto ad = Loaded(network->CreateInterstitial(kUnit), seen);
    ad->Show();
    app.StepFrames(1);
    ASSERT_TRUE(network->showing());
    EXPECT_EQ(network->showing()->format, AdSimFormat::Interstitial);
    // Showing uses up the load at once, not at the close, so an ad that is on screen cannot be
    // counted as one ready for later.
    EXPECT_FALSE(ad->IsLoaded());
    ASSERT_NE(FullScreenNode(), nullptr);
    // The ad takes the taps that land on it, so they do not reach the game below.
    EXPECT_TRUE(FullScreenNode()->GetComponent<engine::Image>()->raycastTarget());

    // The countdown and the close time are both 5 seconds. At 4.8 the close is refused with a
    // reason, and by 5.1 it is offered.
    Advance(4.8);
    std::string error;
    // PressClose obeys the same rule as the button, so a test cannot leave an ad earlier than a
    // player could.
    EXPECT_FALSE(network->PressClose(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FullScreenNode()->Find("BtnClose")->activeSelf());
    Advance(0.3);
    ASSERT_TRUE(FullScreenNode()->Find("BtnClose")->activeSelf());
    // The player's tap on the close button.
    FullScreenNode()->Find("BtnClose")->GetComponent<engine::Button>()->Click();
    // The tap is followed by one frame, after which the ad has left both the network's state and
    // the canvas.
    app.StepFrames(1);
    EXPECT_FALSE(network->showing());
    EXPECT_EQ(FullScreenNode(), nullptr);
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"loaded", "opening", "impression", "paid USD", "closed"}));

    // Single use: a second show fails, and says so.
    ad->Show();
    app.StepFrames(1);
    EXPECT_EQ(seen.events.back(), "show failed " + std::to_string(SimulatedAdNetwork::kErrorNotReady));
}

// Videos count down for 6 seconds but can be closed after 2. Closing at 2.5 is therefore allowed
// and earns nothing, while closing at 6.2 comes after the end and earns the reward.
TEST_F(SimulatedAdNetworkTest, RewardedAdPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        double closeAt;
        bool rewarded;
    };
    for (const Case c : {Case{2.5, false}, Case{6.2, true}}) {
        Start("fill=1");
        Seen seen;
        int rewards = 0;
        auto ad = Loaded(network->CreateRewarded(kUnit), seen);
        // The reward is announced in two ways, by this callback and by the handler set in Record.
        // The checks below require both to agree.
        ad->Show([&] { ++rewards; });
        Advance(c.closeAt);
        std::string error;
        ASSERT_TRUE(network->PressClose(error)) << error;
        Advance(0.5);
        EXPECT_EQ(rewards, c.rewarded ? 1 : 0) << c.closeAt;
        const auto reward = std::find(seen.events.begin(), seen.events.end(), "reward");
        EXPECT_EQ(reward != seen.events.end(), c.rewarded) << c.closeAt;
        // The reward, when earned, comes before the close.
        if (c.rewarded) {
            // The reward's index must be smaller than that of the last event, which the next check
            // shows to be the close.
            EXPECT_LT(reward - seen.events.begin(), seen.events.end() - seen.events.begin() - 1);
        }
        EXPECT_EQ(seen.events.back(), "closed");
    }
}

TEST_F(SimulatedAdNetworkTest, WatchedRewardedAdEarnsExactlyOnceHoweverLongItStays) {
    Start("fill=1");
    Seen seen;
    int rewards = 0;
    auto ad = Loaded(network->CreateRewarded(kUnit), seen);
    ad->Show([&] { ++rewards; });
    // The ad stays up for 30 seconds, five times its countdown. The reward comes when the
    // countdown ends and is not repeated in later frames, and the time left stops at zero instead
    // of going negative.
    Advance(30);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(std::count(seen.events.begin(), seen.events.end(), "reward"), 1);
    EXPECT_EQ(network->CountdownLeft(), 0.0);
}

TEST_F(SimulatedAdNetworkTest, OneFullScreenAdAtATime) {
    Start("fill=1");
    Seen first, second;
    // Loading is not exclusive: both ads are ready at the same time, and only showing is limited
    // to one.
    auto a = Loaded(network->CreateInterstitial(kUnit), first);
    auto b = Loaded(network->CreateInterstitial(kUnit), second);
    // Both are shown before a frame runs, so the second must be refused because of the first one's
    // request, in the order of the calls.
    a->Show();
    b->Show();
    app.StepFrames(1);
    EXPECT_EQ(second.events.back(),
              "show failed " + std::to_string(SimulatedAdNetwork::kErrorAlreadyShowing));
    EXPECT_TRUE(b->IsLoaded());  // still good for later
}

TEST_F(SimulatedAdNetworkTest, DestroyedAdHearsNothingMore) {
    Start("fill=1");
    Seen seen;
    auto ad = network->CreateInterstitial(kUnit);
    ad->SetHandlers(Record(seen));
    ad->LoadAd();
    // At 0.2 seconds the load is still under way. Its result falls due at 0.5, after the ad is
    // destroyed, and must not reach the handlers.
    Advance(0.2);
    ad->Destroy();
    Advance(1);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_FALSE(ad->IsLoaded());
}

// These two formats have no ad object to set handlers on before the load; the callback delivers
// either an ad that is already loaded or an error, and the other of the two is empty.
TEST_F(SimulatedAdNetworkTest, StaticallyLoadedFormatsDeliverTheAdOrTheError) {
    for (const char* fill : {"fill=1", "fill=0"}) {
        Start(fill);
        std::shared_ptr<FullScreenAd> rv, open;
        std::optional<AdError> rvError, openError;
        network->LoadRewardedInterstitial(kUnit,
                                          [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
                                              rv = std::move(ad);
                                              rvError = std::move(e);
                                          });
        network->LoadAppOpen(kUnit, AdOrientation::Portrait,
                             [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
                                 open = std::move(ad);
                                 openError = std::move(e);
                             });
        Advance(0.6);
        // Turned into a string first, so that the text is compared and not the addresses of two
        // literals.
        const bool fills = std::string(fill) == "fill=1";
        EXPECT_EQ(rv != nullptr, fills);
        EXPECT_EQ(open != nullptr, fills);
        EXPECT_EQ(rvError.has_value(), !fills);
        EXPECT_EQ(openError.has_value(), !fills);
        if (fills) {
            EXPECT_TRUE(rv->IsLoaded() && open->IsLoaded());
        }
        // The ads are released before the next round's Start replaces the network they came from.
        rv.reset();
        open.reset();
    }
}

TEST_F(SimulatedAdNetworkTest, BannerShowsAtTheBottomOnlyWhenLoadedAndReportsItsHeight) {
    Start("fill=1");
    std::vector<float> insets;
    network->SetBannerInsetListener([&](float h) { insets.push_back(h); });
    int loads = 0;
    auto banner = network->CreateBanner(kUnit, BannerSize::AdaptivePortrait, BannerPlacement::Bottom);
    banner->SetHandlers({.loaded = [&] { ++loads; }});
    banner->Show();  // nothing loaded yet: nothing on screen
    EXPECT_TRUE(network->VisibleBanners().empty());
    // The earlier Show is remembered: the banner appears by itself when this load completes,
    // without a second call.
    banner->LoadAd();
    Advance(0.6);
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(network->VisibleBanners(), std::vector<std::string>{kUnit});
    EXPECT_EQ(network->BottomBannerHeight(), AdSimOverlay::kBannerHeight);
    engine::Node* node = canvas->Find("AdSimBanner");
    ASSERT_NE(node, nullptr);
    const engine::Rect r = node->WorldRect();
    EXPECT_NEAR(r.width, 720, 1);
    EXPECT_NEAR(r.yMin(), 0, 1);  // flush with the bottom edge
    // Hidden and shown again within a frame, as a refresh does: nothing on the screen moves.
    banner->Hide();
    banner->Show();
    app.StepFrames(1);
    banner->Hide();
    // Hiding takes the banner off the visible list at once, while the listener hears of the new
    // height with the frame that follows.
    EXPECT_TRUE(network->VisibleBanners().empty());
    app.StepFrames(1);
    // Two reports in all: the height when the banner appeared and 0 after the last Hide. The quick
    // Hide and Show in between adds none, so a layout that follows the inset does not jump at a
    // refresh.
    EXPECT_EQ(insets, (std::vector<float>{AdSimOverlay::kBannerHeight, 0}));
}

// A phone's ads service runs its views on the main thread, whichever thread calls them.
TEST_F(SimulatedAdNetworkTest, ACallFromTheNetworksThreadIsCarriedOutOnTheMainThread) {
    Start("fill=1");
    auto banner = network->CreateBanner(kUnit, BannerSize::Standard, BannerPlacement::Bottom);
    // The banner holds its own handlers, so a shared pointer captured in one would keep the banner
    // alive for good. The weak one is locked only for the call.
    std::weak_ptr<BannerView> weak = banner;
    banner->SetHandlers({.loaded = [weak] {
        if (auto view = weak.lock()) view->Show();
    }});
    banner->LoadAd();
    Advance(0.5);
    app.StepFrames(1);  // the load completes at the end of one frame, the show runs at the next
    EXPECT_EQ(network->VisibleBanners(), std::vector<std::string>{kUnit});
}

TEST_F(SimulatedAdNetworkTest, ShownBannerRefreshesOnItsOwn) {
    Start("fill=1,refresh=30");
    int loads = 0, paid = 0;
    auto banner = network->CreateBanner(kUnit, BannerSize::Standard, BannerPlacement::Top);
    banner->SetHandlers({.loaded = [&] { ++loads; }, .paid = [&](const AdValue&) { ++paid; }});
    banner->LoadAd();
    Advance(0.6);
    banner->Show();
    // A refresh after 30 seconds and its latency of 0.5 fit into 30.7, and a second refresh does
    // not. That makes two loads in all.
    Advance(30.7);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(network->VisibleBanners().size(), 1u);  // shown throughout
}

}  // namespace
}  // namespace pz::sim

namespace pz::sim {
namespace {

// What holds the ads in the game: a component of the scene (the ad core), torn down with it.
struct AdHolder : engine::Component {
    std::shared_ptr<BannerView> banner;
    std::shared_ptr<FullScreenAd> interstitial;
    ~AdHolder() override {
        // The checks are for a holder that goes before it was given its ads. Destroy is called
        // explicitly, so the ads are told to end even when something else still holds them.
        if (banner) banner->Destroy();
        if (interstitial) interstitial->Destroy();
    }
};

TEST(SimulatedAdNetworkTeardownTest, AdsDestroyedWhileTheAppTearsDownLeaveTheSceneAlone) {
    engine::AppOptions options;
    options.screen = {720, 1280, 320, {}};
    auto app = std::make_unique<engine::App>(options);
    engine::Node& canvas = app->CreateNode("UIControl").CreateChild("CanvasAd");
    canvas.SetAnchors({0, 0}, {1, 1});
    canvas.AddComponent<engine::Canvas>();
    AdSimSettings s;
    std::string error;
    // A countdown of 10 seconds for every format keeps the interstitial on screen until the app is
    // torn down.
    ASSERT_TRUE(s.ApplyOverrides("fill=1,latency=0.1,countdown=10", error));
    auto network = SimulatedAdNetwork::Create(*app, s);
    MobileAdsService::Install(*app, network);
    engine::Node& sdk = app->CreateNode("AdSdk");
    app->DontDestroyOnLoad(sdk);  // as the ad core is: it goes after the scene
    auto* holder = sdk.AddComponent<AdHolder>();
    holder->banner = network->CreateBanner(kUnit, BannerSize::AdaptivePortrait, BannerPlacement::Bottom);
    holder->interstitial = network->CreateInterstitial(kUnit);
    holder->banner->LoadAd();
    holder->interstitial->LoadAd();
    app->Advance(0.2);
    holder->banner->Show();
    holder->interstitial->Show();
    app->StepFrames(1);
    // Both ads must really be on the screen here, or the teardown below would have nothing to take
    // down and would prove nothing.
    ASSERT_FALSE(network->VisibleBanners().empty());
    ASSERT_TRUE(network->showing());
    // The test gives up its own hold on the network, so that it does not keep it alive through the
    // app's teardown.
    network.reset();
    // No check follows, since the scene is gone: the test passes when the destruction runs to its
    // end without a crash. The holder pointer is not valid after this.
    app.reset();  // the holder destroys its ads while the scene goes
}

}  // namespace
}  // namespace pz::sim
