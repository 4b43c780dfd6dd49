/*
 * Plays the AdMob items against a simulated ad network and compares the events they report with
 * exact lists. A test usually configures the ids, starts the network, gets an item from
 * Initialised, makes requests and then advances the app's clock by hand, since replies arrive only
 * as that time passes. Forget drops the events recorded so far, so its place decides what a later
 * Events call covers. Several expectations also cover the thread an event is reported on.
 */
#include "ads/admob/AdAdmob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob/AdAdmob2.h"
#include "ads/admob/AdAdmob3.h"
#include "ads/admob/AdAdmobM.h"
#include "ads/admob/AdmobWorld.h"

using ads_testing::AdEvent;

namespace {

// Adds nothing to its base; the type gives the suite its name and is the world the case table's
// steps receive.
struct AdAdmobWorld : ads_testing::AdmobWorld {};

TEST_F(AdAdmobWorld, ProviderNamesAndTheMediationItem) {
    Configure(OneSlot());
    StartNetwork();
    EXPECT_EQ(pz::AdAdmob().ToString(), "admob");
    EXPECT_EQ(pz::AdAdmob2().ToString(), "admob2");
    EXPECT_EQ(pz::AdAdmob3().ToString(), "admob3");
    EXPECT_EQ(pz::AdAdmobM().ToString(), "admobm");
    EXPECT_FALSE(pz::AdAdmob2().IsMediationClass());
    EXPECT_TRUE(pz::AdAdmobM().IsMediationClass());
}

// What the service reports for each format, and the item events it becomes, in order.
TEST_F(AdAdmobWorld, ServiceCallbacksBecomeItemEvents) {
    // One row of the table: a name for failure messages, the network's fill setting, the steps to
    // play and the full event list. The lists are compared whole, so an extra event fails a row
    // just as a missing one does.
    struct Case {
        const char* name;
        const char* fill;
        std::function<void(pz::AdAdmob&, AdAdmobWorld&)> play;  // after the first load completed
        std::vector<AdEvent> expected;
    };
    // Turns a show call into steps that stay with the ad for 6.2 s before closing it. In the rows
    // that use it a finished event comes before the closed one.
    const auto watch = [](auto show) {
        return [show](pz::AdAdmob& item, AdAdmobWorld& w) {
            show(item);
            w.app->Advance(6.2);
            w.Close();
            w.app->Advance(0.1);
        };
    };
    // The same steps closed after 2.5 s, too soon for the finished event; the closed event and the
    // fresh request still follow.
    const auto leaveEarly = [](auto show) {
        return [show](pz::AdAdmob& item, AdAdmobWorld& w) {
            show(item);
            w.app->Advance(2.5);
            w.Close();
            w.app->Advance(0.1);
        };
    };
    // Wrapping the two show calls lets both rewarded formats share the timings of watch and
    // leaveEarly.
    const auto showVideo = [](pz::AdAdmob& item) { item.ShowRewardedVideo(); };
    const auto showRVInti = [](pz::AdAdmob& item) { item.ShowRewardedInterstitial(); };
    const std::vector<Case> cases = {
        {"banner loads",
         "fill=1",
         [](pz::AdAdmob& i, AdAdmobWorld&) { i.RequestBanner(); },
         {AdEvent::banner_request, AdEvent::banner_loaded}},
        {"banner no fill",
         "fill=0",
         [](pz::AdAdmob& i, AdAdmobWorld&) { i.RequestBanner(); },
         {AdEvent::banner_request, AdEvent::banner_failed}},
        {"interstitial shown and closed",
         "fill=1",
         [](pz::AdAdmob& i, AdAdmobWorld& w) {
             i.RequestInterstitial();
             // Gives the load time to complete, since an interstitial has to be loaded before it
             // can be shown.
             w.app->Advance(0.6);
             i.ShowInterstitial();
             w.app->Advance(5.1);
             w.Close();
             // The close needs a little app time before the item reacts to it.
             w.app->Advance(0.1);
         },
         // ...and at once a fresh one is requested.
         {AdEvent::interstitial_request, AdEvent::interstitial_loaded, AdEvent::interstitial_opened,
          AdEvent::interstitial_closed, AdEvent::interstitial_request, AdEvent::interstitial_loaded}},
        {"interstitial no fill",
         "fill=0",
         [](pz::AdAdmob& i, AdAdmobWorld&) { i.RequestInterstitial(); },
         {AdEvent::interstitial_request, AdEvent::interstitial_failed}},
        {"video watched",
         "fill=1",
         [&](pz::AdAdmob& i, AdAdmobWorld& w) {
             i.RequestVideo();
             w.app->Advance(0.6);
             // watch and showVideo are captured by reference, which holds because the rows are
             // played before this test function returns.
             watch(showVideo)(i, w);
         },
         {AdEvent::rewardvideo_request, AdEvent::rewardvideo_loaded, AdEvent::rewardvideo_opened,
          AdEvent::rewardvideo_finished, AdEvent::rewardvideo_closed, AdEvent::rewardvideo_request,
          AdEvent::rewardvideo_loaded}},
        {"video left early",
         "fill=1",
         [&](pz::AdAdmob& i, AdAdmobWorld& w) {
             i.RequestVideo();
             w.app->Advance(0.6);
             leaveEarly(showVideo)(i, w);
         },
         {AdEvent::rewardvideo_request, AdEvent::rewardvideo_loaded, AdEvent::rewardvideo_opened,
          AdEvent::rewardvideo_closed, AdEvent::rewardvideo_request, AdEvent::rewardvideo_loaded}},
        {"video no fill",
         "fill=0",
         [](pz::AdAdmob& i, AdAdmobWorld&) { i.RequestVideo(); },
         {AdEvent::rewardvideo_request, AdEvent::rewardvideo_failed}},
        {"rewarded interstitial watched",
         "fill=1",
         [&](pz::AdAdmob& i, AdAdmobWorld& w) {
             i.RequestRVInti();
             w.app->Advance(0.6);
             // Expects the same sequence as the plain video, but in the rewarded interstitial's
             // own events.
             watch(showRVInti)(i, w);
         },
         {AdEvent::rvinterstitial_request, AdEvent::rvinterstitial_loaded, AdEvent::rvinterstitial_opened,
          AdEvent::rvinterstitial_finished, AdEvent::rvinterstitial_closed, AdEvent::rvinterstitial_request,
          AdEvent::rvinterstitial_loaded}},
        {"rewarded interstitial left early",
         "fill=1",
         [&](pz::AdAdmob& i, AdAdmobWorld& w) {
             i.RequestRVInti();
             w.app->Advance(0.6);
             leaveEarly(showRVInti)(i, w);
         },
         {AdEvent::rvinterstitial_request, AdEvent::rvinterstitial_loaded, AdEvent::rvinterstitial_opened,
          AdEvent::rvinterstitial_closed, AdEvent::rvinterstitial_request, AdEvent::rvinterstitial_loaded}},
        {"rewarded interstitial no fill",
         "fill=0",
         [](pz::AdAdmob& i, AdAdmobWorld&) { i.RequestRVInti(); },
         {AdEvent::rvinterstitial_request, AdEvent::rvinterstitial_failed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh world, so no ad or event of the row before can leak into
        // its list.
        Restart();
        Configure(OneSlot());
        StartNetwork(c.fill);
        Forget();
        auto item = Initialised();
        // The rows make their own requests, so the item has asked for nothing up to here.
        c.play(*item, *this);
        // Lets outstanding loads arrive, among them the one requested right after a close; without
        // it the lists would end at that request.
        app->Advance(0.6);
        EXPECT_EQ(Events(), c.expected);
        // What the service reported came from its own thread; requests are the game's, and a video's
        // close is reported a frame later, on the main thread.
        std::lock_guard lock(reported.mutex);
        // The two lists run in parallel: threads[k] is the thread that reported events[k].
        for (std::size_t k = 0; k < reported.events.size(); ++k) {
            const AdEvent e = reported.events[k];
            // Of the finished and closed events only the plain video's are expected on the main
            // thread. Those of the interstitial and the rewarded interstitial must come from the
            // network's worker thread, like the loaded, failed and opened events.
            const bool main = e == AdEvent::banner_request || e == AdEvent::interstitial_request ||
                              e == AdEvent::rewardvideo_request || e == AdEvent::rvinterstitial_request ||
                              e == AdEvent::rewardvideo_finished || e == AdEvent::rewardvideo_closed;
            EXPECT_EQ(reported.threads[k], main ? std::this_thread::get_id() : network->workerThread())
                << pz::AdEventName(e);
        }
    }
}

TEST_F(AdAdmobWorld, LoadedFlagsFollowTheServiceAndAFreshBannerStaysHidden) {
    Configure(OneSlot());
    StartNetwork();
    auto item = Initialised();
    item->RequestBanner();
    item->RequestInterstitial();
    item->RequestVideo();
    item->RequestRVInti();
    // No app time has passed since the requests, so none of the four may claim to be loaded yet.
    EXPECT_FALSE(item->IsBannerLoaded() || item->IsInterstitalLoaded() || item->IsVideoLoaded() ||
                 item->IsRVInterstitalLoaded());
    app->Advance(0.6);
    EXPECT_TRUE(item->IsBannerLoaded() && item->IsInterstitalLoaded() && item->IsVideoLoaded() &&
                item->IsRVInterstitalLoaded());
    // Loaded, but not on screen until the core shows it.
    EXPECT_TRUE(network->VisibleBanners().empty());
    item->ShowBanner();
    EXPECT_EQ(network->VisibleBanners(), std::vector<std::string>{"ca-app-pub-1/1"});
    item->HideBanner();
    EXPECT_TRUE(network->VisibleBanners().empty());
    // No rectangle was requested here, so its flag must not follow the banner's.
    EXPECT_FALSE(item->IsRectangleLoaded());
}

TEST_F(AdAdmobWorld, AnEmptyIdIsNeverRequested) {
    auto values = OneSlot();
    // Leaves the banner as the one format with an id, so the three requests below meet empty ids.
    values["admob_ids"] = "admob_b=ca-app-pub-1/1";
    Configure(values);
    StartNetwork();
    // Has to exist before the requests, or the lines they log would be missed.
    testing_support::LogLines log;
    auto item = Initialised();
    item->RequestInterstitial();
    item->RequestVideo();
    item->RequestRVInti();
    app->Advance(3);
    // The request event is reported even without an id, but neither loaded nor failed follows it,
    // even after 3 s.
    EXPECT_EQ(Events(), (std::vector<AdEvent>{AdEvent::interstitial_request, AdEvent::rewardvideo_request,
                                              AdEvent::rvinterstitial_request}));
    for (const char* line : {"interstitial id empty.", "rewardvideo id empty.", "reward inti id empty."})
        EXPECT_TRUE(Logged(log, line)) << line;
}

TEST_F(AdAdmobWorld, FailedLoadsAreRetriedOnlyWhileTheCounterIsBelowRetryTimes) {
    // With retry_times=3 the first failure makes the counter 1 and the second makes it 2, both
    // below 3, so a retry follows each. The third makes it 3 and ends the series after three
    // requests. With 0 or 1 the first failure already reaches the limit.
    struct Case {
        const char* adOpts;
        int expectedRequests;  // the first and every retry
    };
    // The counter counts the failure before the check: retry_times loads in all, at least one.
    for (const Case c : {Case{"retry_times=0;retry_interval=1", 1}, Case{"retry_times=1;retry_interval=1", 1},
                         Case{"retry_times=3;retry_interval=1", 3}}) {
        SCOPED_TRACE(c.adOpts);
        Restart();
        Configure(OneSlot(c.adOpts));
        StartNetwork("fill=0");
        Forget();
        auto item = Initialised();
        item->RequestInterstitial();
        // Long enough for three loads and the two waits between them, and for an unwanted fourth
        // request to show up.
        app->Advance(10);
        const auto events = Events();
        EXPECT_EQ(std::count(events.begin(), events.end(), AdEvent::interstitial_request),
                  c.expectedRequests);
        EXPECT_EQ(std::count(events.begin(), events.end(), AdEvent::interstitial_failed), c.expectedRequests);
        // No load succeeds here, so the counter equals the number of failures.
        EXPECT_EQ(item->interstitialRetry, c.expectedRequests);
    }
}

TEST_F(AdAdmobWorld, ASuccessfulLoadResetsTheRetryCounterButTheRewardedInterstitialKeepsCounting) {
    // The long interval keeps automatic retries out of the 1.2 s this test lasts, so the counters
    // move only through the requests made by hand.
    Configure(OneSlot("retry_times=5;retry_interval=100"));
    StartNetwork("fill=0");
    auto item = Initialised();
    item->RequestInterstitial();
    item->RequestRVInti();
    app->Advance(0.6);
    EXPECT_EQ(item->interstitialRetry, 1);
    EXPECT_EQ(item->rvintiRetry, 1);
    auto fills = network->settings();
    // The settings are a copy: each entry of the fill table is set to 1 here, and the network sees
    // it only after SetSettings.
    fills.fill.fill(1);
    network->SetSettings(fills);
    item->RequestInterstitial();
    item->RequestRVInti();
    app->Advance(0.6);
    EXPECT_TRUE(item->IsInterstitalLoaded() && item->IsRVInterstitalLoaded());
    EXPECT_EQ(item->interstitialRetry, 0);
    // The load succeeded, yet the count of 1 from the earlier failure stays, unlike the
    // interstitial's, which went back to 0.
    EXPECT_EQ(item->rvintiRetry, 1);
}

// A second full-screen ad over the first fails to show; the core must hear it, or it would wait for a
// close that never comes.
TEST_F(AdAdmobWorld, AnInterstitialThatCannotShowReportsShowFailedAndLoadsAgain) {
    Configure(OneSlot());
    StartNetwork();
    auto first = Initialised();
    auto second = Initialised<pz::AdAdmob2>();
    first->RequestVideo();
    // The second item gets its own interstitial id and priority by hand before it requests
    // anything.
    second->idInterstitail = "ca-app-pub-1/2";
    second->priorityInterstitial = 1;
    second->RequestInterstitial();
    app->Advance(0.6);
    first->ShowRewardedVideo();
    // One frame puts the video on screen, so the interstitial below really finds another ad in its
    // way.
    app->StepFrames(1);
    // Drops the events of the loads and of the video opening, leaving only what the failed show
    // causes.
    Forget();
    second->ShowInterstitial();
    app->Advance(0.6);
    // There is no opened or closed event: the failed show alone triggers the new request.
    EXPECT_EQ(Events(), (std::vector<AdEvent>{AdEvent::interstitial_show_failed,
                                              AdEvent::interstitial_request, AdEvent::interstitial_loaded}));
}

TEST_F(AdAdmobWorld, InitialisationCompletesOnTheMainThreadAndTheMediationItemReportsIt) {
    Configure(OneSlot());
    StartNetwork();
    // Initialised returns before initialisation has completed; inited turns true only as app time
    // passes.
    auto plain = Initialised();
    auto mediation = Initialised<pz::AdAdmobM>();
    plain->SetMute();
    EXPECT_FALSE(network->muted());  // not started yet: nothing to mute
    app->Advance(0.1);
    EXPECT_FALSE(plain->inited || mediation->inited);
    // Makes 0.3 s in total. Both items were still waiting after 0.1 s and must be ready now.
    app->Advance(0.2);
    EXPECT_TRUE(plain->inited && mediation->inited);
    // Two items finished initialising but there is one event, because the plain item does not
    // announce itself.
    EXPECT_EQ(Events(), std::vector<AdEvent>{AdEvent::mediation_inited});
    EXPECT_EQ(reported.threads[0], std::this_thread::get_id());
    plain->SetMute();
    EXPECT_TRUE(network->muted());
}

TEST_F(AdAdmobWorld, AnItemGoneWhileItsAdsLoadHearsNothingAndNothingBreaks) {
    Configure(OneSlot());
    StartNetwork();
    auto item = Initialised();
    item->RequestBanner();
    item->RequestInterstitial();
    item->RequestVideo();
    item->RequestRVInti();
    // Removes the four request events, so whatever is recorded later could come only from a reply
    // to the released item.
    Forget();
    item.reset();
    // Longer than the loads take, so their replies fall due while the item is already gone.
    app->Advance(2);
    EXPECT_TRUE(Events().empty());
}

TEST_F(AdAdmobWorld, TestDevicesReachTheService) {
    Configure(OneSlot());
    StartNetwork();
    // Built by hand because the test devices have to be added before Init.
    auto item = std::make_shared<pz::AdAdmob>();
    // An empty list is accepted and leaves no entry behind in what the service receives.
    item->AddTestDevices({});
    item->AddTestDevices({"device-a", "device-b"});
    item->Init(canvas, {});
    EXPECT_EQ(network->testDeviceIds(), (std::vector<std::string>{"device-a", "device-b"}));
}

}  // namespace
