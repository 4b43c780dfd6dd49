/*
 * Checks how app-open ads are loaded and shown when the player returns to the app, using the
 * simulated ad network. Started does the common part: it configures the ad, hooks up the ad break
 * screen and the analytics, initialises the manager and announces that mediation is ready, which
 * starts the load. The tests then ask for a show and step the clock past the configured delay. The
 * manager comes from a static Instance, so the tests reach it through the reference Started
 * returns.
 */
#include "ads/admob/AdOpenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/admob/AdAdmobM.h"
#include "ads/admob/AdmobWorld.h"

using ads_testing::AdEvent;

namespace {

struct AdOpenManagerWorld : ads_testing::AdmobWorld {
    std::vector<std::string> analytics;
    int adBreakAsked = 0;
    engine::Node* adBreakScreen = nullptr;
    // Serves only as the sender of the mediation_inited message; the fixture never initialises it.
    std::shared_ptr<pz::AdAdmobM> mediation = std::make_shared<pz::AdAdmobM>(nullptr);

    static std::map<std::string, std::string> ResumeWithAppOpen(const std::string& openOpts) {
        auto values = OneSlot();
        values["app_opts"] = "resume_ad=3";
        values["openad_id"] = openOpts;
        return values;
    }
    // Returns with the first load already answered, by an ad or by a failure depending on fill.
    // openOpts is the option string under test, such as "admob=...;adbreak=0;delay=1".
    pz::AdOpenManager& Started(const std::string& openOpts, const std::string& fill = "fill=1") {
        Configure(ResumeWithAppOpen(openOpts));
        StartNetwork(fill);
        adBreakScreen = &canvas->CreateChild("AdBreak");
        adBreakScreen->SetActive(false);
        sdk().adBreakItemCallback = [this] {
            // Counts the requests for the screen, so a test can tell a screen that was never asked
            // for from one that was merely hidden.
            ++adBreakAsked;
            return adBreakScreen;
        };
        auto& manager = *pz::AdOpenManager::Instance();
        manager.analyticsEvent = [this](const std::string& e) { analytics.push_back(e); };
        manager.Init();
        // If this second call registered the manager again, the exact analytics lists below would
        // show a doubled request.
        manager.Init();  // once only
        pz::Messenger::Broadcast<pz::AdBase*, AdEvent>(pz::MESSAGE_ADSDK_EVENT, mediation.get(),
                                                       AdEvent::mediation_inited);
        app->Advance(0.6);
        return manager;
    }
    bool ShowingAppOpen() const {
        // With nothing on screen there is no value to read, so the format is compared only after
        // that check.
        const auto now = network->showing();
        return now && now->format == pz::sim::AdSimFormat::AppOpen;
    }
};

TEST_F(AdOpenManagerWorld, LoadsOnceTheMediationIsReadyAndReportsEachStep) {
    auto& manager = Started("admob=ca-app-pub-1/5;adbreak=0;delay=0");
    EXPECT_EQ(manager.adUnitId, "ca-app-pub-1/5");
    EXPECT_TRUE(manager.IsAdAvailable());
    EXPECT_EQ(analytics, (std::vector<std::string>{"ADOpen:Request:admob", "ADOpen:Loaded:admob"}));
    EXPECT_TRUE(sdk().adOpenShowCallback != nullptr);
}

TEST_F(AdOpenManagerWorld, AFailedLoadIsReportedAndNotRetried) {
    auto& manager = Started("admob=ca-app-pub-1/5", "fill=0");
    // Half a minute gives a retry ample time to appear; the list below must still hold a single
    // request.
    app->Advance(30);
    EXPECT_FALSE(manager.IsAdAvailable());
    EXPECT_EQ(analytics, (std::vector<std::string>{"ADOpen:Request:admob", "ADOpen:Fail:admob"}));
}

TEST_F(AdOpenManagerWorld, NoIdOrNoAppOpenResumeLoadsNothing) {
    testing_support::LogLines log;
    // The option string has no admob entry, so the ad unit id stays empty and both loading and
    // showing stop with a log line.
    auto& manager = Started("adbreak=0");
    EXPECT_TRUE(analytics.empty());
    EXPECT_TRUE(Logged(log, "AdOpenManager Load Ad Error! adUnitId is empty!"));
    manager.ShowAdIfAvailable();
    EXPECT_TRUE(Logged(log, "AdOpenManager Show, adUnitId isEmpty!"));
    EXPECT_FALSE(network->showing());
}

TEST_F(AdOpenManagerWorld, ShowsAfterTheDelayWithoutTheAdBreakScreenWhenAdbreakIsOff) {
    auto& manager = Started("admob=ca-app-pub-1/5;adbreak=0;delay=1");
    manager.TestAdOpenShow();
    // With delay=1 nothing may show at 0.9 s, and the ad must be up at 1.1 s.
    app->Advance(0.9);
    EXPECT_FALSE(ShowingAppOpen());
    app->Advance(0.2);
    EXPECT_TRUE(ShowingAppOpen());
    EXPECT_EQ(adBreakAsked, 0);
    // While the ad is on screen the core is barred from starting another resume ad.
    EXPECT_FALSE(sdk().canShowResumeAd);
    EXPECT_TRUE(manager.isShowingAd);
    EXPECT_EQ(analytics.back(), "ADOpen:Open:admob");
}

TEST_F(AdOpenManagerWorld, TheAdBreakScreenCoversTheDelayWhenAdbreakIsOn) {
    auto& manager = Started("admob=ca-app-pub-1/5;adbreak=1;delay=1");
    manager.TestAdOpenShow();
    // The screen has to appear at once, not when the delay ends; it is hidden again by the time
    // the ad shows.
    app->StepFrames(1);
    EXPECT_TRUE(adBreakScreen->activeSelf());
    app->Advance(1.1);
    EXPECT_FALSE(adBreakScreen->activeSelf());
    EXPECT_TRUE(ShowingAppOpen());
}

// Returning to the app within 3 s of a dismissed app-open ad shows no other resume ad.
TEST_F(AdOpenManagerWorld, AfterTheAdIsClosedResumeAdsWaitThreeSecondsAndANewAdLoads) {
    auto& manager = Started("admob=ca-app-pub-1/5;adbreak=0;delay=0");
    manager.TestAdOpenShow();
    app->Advance(1.1);
    ASSERT_TRUE(ShowingAppOpen());
    Close();
    // Just short of the 3 s, so the block must still hold; the 0.4 s further down brings the total
    // to 3.2 s and past it.
    app->Advance(2.8);
    EXPECT_FALSE(manager.isShowingAd);
    EXPECT_FALSE(sdk().canShowResumeAd);
    manager.ShowAdIfAvailable();  // the new ad is loaded by now, but the core would not ask yet
    app->Advance(0.4);
    EXPECT_TRUE(sdk().canShowResumeAd);
    // One request from Started and one after the close.
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "ADOpen:Request:admob"), 2);
    EXPECT_TRUE(manager.IsAdAvailable());
}

TEST_F(AdOpenManagerWorld, RemovedAdsOrAFalseCheckShowNothing) {
    auto& manager = Started("admob=ca-app-pub-1/5;adbreak=0;delay=0");
    manager.checkShowCallback = [] { return false; };
    manager.TestAdOpenShow();
    app->Advance(0.5);
    EXPECT_FALSE(network->showing());
    // Clearing the check leaves the removed ads as the only reason to refuse, so each condition is
    // tested alone.
    manager.checkShowCallback = {};
    sdk().isRemoveAdCallback = [] { return true; };
    manager.TestAdOpenShow();
    manager.ShowAdIfAvailable();
    app->Advance(0.5);
    EXPECT_FALSE(network->showing());
}

}  // namespace
