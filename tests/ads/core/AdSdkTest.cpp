/*
 * Drives the ad core through whole sessions with fake items and simulated time. Start, or
 * Configure followed by Init, lets the core read the configuration and ask the factory for its
 * items; a case then sets a fake's loaded flags, calls a show method and reports events as an ad
 * service would. Reported events wait in a queue until a frame plays them, so Pump comes before
 * the checks on their effects. The fixture gathers errors, broadcast events and factory calls, and
 * Restart gives a table row a fresh core so that state does not leak between rows.
 */
#include "ads/core/AdSdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ads/core/AdWorld.h"
#include "platform/core/LogLines.h"

using ads_testing::AdEvent;
using ads_testing::FakeAdItem;
using engine::LogLevel;
using pz::AdSdkError;

namespace {

struct AdSdkWorld : ads_testing::AdWorld {
    std::size_t LinesContaining(const testing_support::LogLines& log, LogLevel level,
                                const std::string& text) const {
        const auto lines = log.At(level);
        return std::size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    // Ten minutes and more pass in frames of a quarter second: the clock's longest frame.
    void Pass(double seconds) { app->Advance(seconds, 0.25f); }
    // The time passes while the app is paused, so the core can judge the length of the stay only
    // when the pause ends.
    void Background(double seconds) {
        app->SetPaused(true);
        Pass(seconds);
        app->SetPaused(false);
    }
};

}  // namespace

// ---- start-up

TEST_F(AdSdkWorld, StartUpWaitsForTheConfigurationAndReportsItLateOnceAfterTwentySeconds) {
    source->ready = false;
    Configure(TwoNetworks());
    sdk().Init(
        canvas, [this](const std::string& name) { return Make(name); }, true);
    // A hundred polls 0.2 s apart, each ending on a frame: about 20 s.
    app->Advance(19.5);
    EXPECT_TRUE(errors.empty());
    // 19.5 s fall short of the hundred polls; 22 s in all lie past them, with room for the frame
    // on which each poll ends.
    app->Advance(2.5);
    EXPECT_EQ(errors, (std::vector<AdSdkError>{AdSdkError::fetch_remoteconfig_error}));
    // Twice the limit again, so an error raised once per waiting period would appear a second
    // time.
    Pass(40);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(sdk().isAdInited);

    // The wait goes on: a configuration that arrives later still brings the items.
    source->ready = true;
    Pass(1.5);
    EXPECT_TRUE(sdk().isAdInited);
    EXPECT_EQ(itemsReady, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"admob", "admob2"}));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AdSdkWorld, AConfigurationReadyInTimeRaisesNoError) {
    source->ready = false;
    Configure(TwoNetworks());
    sdk().Init(
        canvas, [this](const std::string& name) { return Make(name); }, true);
    Pass(5);
    source->ready = true;
    // Runs well past the 20 s mark, to show that the configuration's arrival at 5 s also ended the
    // countdown to the error.
    Pass(30);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(sdk().isAdInited);
}

TEST_F(AdSdkWorld, TheWaterfallBuildsTheKnownProvidersInOrderAndLogsEachUnknownOne) {
    auto values = TwoNetworks();
    // Names are matched exactly: "Admob" and the name with a line feed are unknown to the factory,
    // which makes two warnings. "admobm" is known and gets made, but as a mediation item it does
    // not join this list.
    values["ad_provider"] = "admob=1;Admob=1;admob2=1;ad\nmob=1;admobm=1";
    testing_support::LogLines log;
    Start(values);
    EXPECT_EQ(asked, (std::vector<std::string>{"admob", "Admob", "admob2", "ad\nmob", "admobm"}));
    EXPECT_EQ(LinesContaining(log, LogLevel::Warning, "no ad item for provider"), 2u);
    EXPECT_TRUE(LinesContaining(log, LogLevel::Warning, "ad\\x0amob"));
    ASSERT_EQ(sdk().adList.size(), 2u);  // the mediation item stays out of the waterfall
    EXPECT_EQ(sdk().adList[0].first, "admob");
    EXPECT_EQ(sdk().adList[1].first, "admob2");
    EXPECT_EQ(itemsReady, 1);
    EXPECT_EQ(item("admob2").priorityInterstitial, 3);
    EXPECT_EQ(item("admob").bannerPosition, pz::AdBannerPosition::Bottom);
    EXPECT_EQ(item("admob").goParent.Get(), canvas);
    // The first load pass: each item reports its four requests, played by the pump.
    EXPECT_TRUE(sdk().isRequestAd);
    EXPECT_EQ(EventsOf("admob"),
              (std::vector<AdEvent>{AdEvent::banner_request, AdEvent::interstitial_request,
                                    AdEvent::rewardvideo_request, AdEvent::rvinterstitial_request}));
    EXPECT_EQ(item("admob").requests, 4);
    EXPECT_TRUE(made.count("admobm"));
    // The mediation item exists, yet the load pass goes through the waterfall list and so never
    // reaches it.
    EXPECT_EQ(made.at("admobm")->requests, 0);
}

TEST_F(AdSdkWorld, WithoutAFactoryNoItemIsMade) {
    Configure(TwoNetworks());
    testing_support::LogLines log;
    sdk().Init(canvas, nullptr, true);
    Pass(1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Init...AdSdk Error! createAdItem is null"));
    EXPECT_FALSE(sdk().isAdInited);
    EXPECT_EQ(itemsReady, 0);
}

TEST_F(AdSdkWorld, AMatchingSkipVersionMakesNoItemAndLoadsNothing) {
    auto values = TwoNetworks();
    // Appended to the existing options, so the ad formats stay switched on and the version match
    // alone must stop the start.
    values["ad_opts"] += ";skip_version=" + pz::AdSdk::AppVersion();
    Start(values);
    // Makes sure that the match above was between real versions and not between two empty texts.
    EXPECT_FALSE(pz::AdSdk::AppVersion().empty());
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(sdk().isAdInited);
    EXPECT_FALSE(sdk().isRequestAd);
    EXPECT_FALSE(sdk().ShowInterstitial({"x"}));
    EXPECT_TRUE(errors.empty());  // no load pass, so no "nothing loaded" either
}

TEST_F(AdSdkWorld, ASecondInitOnlyMovesTheItemsToTheNewCanvas) {
    Start(TwoNetworks());
    testing_support::LogLines log;
    engine::Node& other = app->CreateNode("OtherCanvas");
    // The factory is passed again but not asked: the count of two names and the single ready
    // message both stem from the first Init.
    sdk().Init(
        &other, [this](const std::string& name) { return Make(name); }, true);
    Pass(1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "AdSdk Already init ads!"));
    EXPECT_EQ(item("admob").goParent.Get(), &other);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(itemsReady, 1);
}

TEST_F(AdSdkWorld, TheMediationPathLoadsOnlyOnceTheMediationItemIsReady) {
    auto values = TwoNetworks();
    // With mediation on, the items come from adm_provider instead of ad_provider, and the
    // mediation item does join the list. The items are made and announced at once, but the first
    // load pass waits for the event mediation_inited.
    values["ad_opts"] += ";mediation=1";
    values["adm_provider"] = "admobm=1;admob=1";
    Start(values);
    ASSERT_EQ(sdk().adList.size(), 2u);
    EXPECT_EQ(itemsReady, 1);
    EXPECT_FALSE(sdk().isRequestAd);
    EXPECT_EQ(item("admob").requests, 0);

    item("admob").Report(AdEvent::mediation_inited);  // not a mediation item: no load pass
    Pump();
    EXPECT_FALSE(sdk().isRequestAd);
    item("admobm").Report(AdEvent::mediation_inited);
    Pump();
    EXPECT_TRUE(sdk().isRequestAd);
    EXPECT_EQ(item("admob").requests, 4);
    // A second ready event must not start another pass; it would raise the request count from 4 to
    // 8.
    item("admobm").Report(AdEvent::mediation_inited);  // once only
    Pump();
    EXPECT_EQ(item("admob").requests, 4);
}

TEST_F(AdSdkWorld, RemoteConfigModeIsTheAppsConfigurationSource) {
    // Written through one name and read through the other, then the reverse, which shows that both
    // stand for the same stored mode and neither keeps a copy.
    pz::AdSdk::REMOTECONFIG_MODE = pz::RemoteMode::Firebase;
    EXPECT_EQ(pz::RemoteConfigMode::Get(), pz::RemoteMode::Firebase);
    pz::RemoteConfigMode::Set(pz::RemoteMode::Local);
    EXPECT_EQ(pz::RemoteMode(pz::AdSdk::REMOTECONFIG_MODE), pz::RemoteMode::Local);
}

// ---- banners

TEST_F(AdSdkWorld, TheHighestPriorityLoadedBannerShowsAndReplacesTheOneShown) {
    Start(TwoNetworks());  // banner priorities admob 1, admob2 2
    std::vector<bool> states;
    sdk().bannerStateCallback = [&](bool shown) { states.push_back(shown); };
    item("admob").banner = true;
    item("admob").Report(AdEvent::banner_loaded);
    Pump();
    EXPECT_EQ(sdk().currentBanner.get(), &item("admob"));
    EXPECT_EQ(item("admob").bannerShows, 1);
    EXPECT_TRUE(sdk().isShowBanner);
    EXPECT_EQ(EventsOf("admob").back(), AdEvent::banner_show);

    item("admob2").banner = true;
    item("admob2").Report(AdEvent::banner_loaded);
    Pump();
    EXPECT_EQ(sdk().currentBanner.get(), &item("admob2"));
    EXPECT_EQ(item("admob").bannerHides, 1);
    EXPECT_EQ(item("admob2").bannerShows, 1);
    // True for the first banner, false when it is hidden to make room, true for its successor: a
    // replacement is heard as a hide followed by a show.
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));

    // A later load of the lower one leaves the higher one up (shown again, the other not hidden twice).
    item("admob").Report(AdEvent::banner_loaded);
    Pump();
    EXPECT_EQ(sdk().currentBanner.get(), &item("admob2"));
    EXPECT_EQ(item("admob").bannerHides, 1);

    // Hiding also clears the current banner, so the core no longer holds on to the item that was
    // shown.
    sdk().HideBanner();
    EXPECT_FALSE(sdk().isShowBanner);
    EXPECT_EQ(sdk().currentBanner, nullptr);
    EXPECT_EQ(item("admob2").bannerHides, 1);
}

TEST_F(AdSdkWorld, OnEqualBannerPrioritiesTheEarlierItemWins) {
    auto values = TwoNetworks();
    values["banner_opts"] = "admob_b=2;admob2_b=2";
    Start(values);
    item("admob2").banner = true;
    item("admob").banner = true;
    sdk().ShowBanner();
    // Both are loaded with priority 2, so the place in the provider list decides, and admob stands
    // first there.
    EXPECT_EQ(sdk().currentBanner.get(), &item("admob"));
}

TEST_F(AdSdkWorld, BannersStayAwayWhileTheHooksOrTheConfigurationSaySo) {
    // The row "plain" shows a banner although the user has not rated, because the rating matters
    // only with ad_after_rate=1. The two rating rows differ in nothing but the hook's answer.
    const struct {
        const char* what;
        std::string appOpts;
        bool removed, allowed, rated, autoShow;
        bool shows;
    } cases[] = {
        {"plain", "", false, true, false, true, true},
        {"ads removed", "", true, true, false, true, false},
        {"banner not allowed", "", false, false, false, true, false},
        {"not rated yet", "ad_after_rate=1", false, true, false, true, false},
        {"rated", "ad_after_rate=1", false, true, true, true, true},
        {"no auto show", "", false, true, false, false, false},
    };
    for (const auto& c : cases) {
        Restart();
        auto values = TwoNetworks();
        values["app_opts"] = c.appOpts;
        Configure(values);
        sdk().Init(
            canvas, [this](const std::string& name) { return Make(name); }, c.autoShow);
        Pass(0.3);
        // The hooks may be set after Init because they are asked when a banner is about to show,
        // and none is loaded until the lines below.
        sdk().isRemoveAdCallback = [&] { return c.removed; };
        sdk().checkShowBannerCallback = [&] { return c.allowed; };
        sdk().isUserRatedCallback = [&] { return c.rated; };
        item("admob").banner = true;
        item("admob").Report(AdEvent::banner_loaded);
        Pump();
        EXPECT_EQ(item("admob").bannerShows, c.shows ? 1 : 0) << c.what;
    }
}

// ---- interstitials

TEST_F(AdSdkWorld, AnInterstitialIsPickedAmongLoadedItemsOfPriorityAboveZeroNotExcluded) {
    auto values = TwoNetworks();
    // admob gets priority 0 and stays out of the choice even when it is loaded, which leaves
    // admob2 as the one candidate.
    values["full_opts"] = "admob_f=0;admob2_f=3";
    Start(values);
    item("admob").interstitial = true;
    EXPECT_FALSE(sdk().IsInterstitialReady());
    EXPECT_FALSE(sdk().ShowInterstitial({}));
    EXPECT_EQ(errors, (std::vector<AdSdkError>{AdSdkError::interstitial_show_nofill}));
    EXPECT_EQ(item("admob").interstitialShows, 0);

    item("admob2").interstitial = true;
    EXPECT_TRUE(sdk().IsInterstitialReady());
    // The list names items to leave out. Excluding the one candidate refuses the request, while
    // excluding "own", which is not in play here, changes nothing.
    EXPECT_FALSE(sdk().ShowInterstitial({"admob2"}));
    EXPECT_TRUE(sdk().ShowInterstitial({"own"}));
    EXPECT_EQ(item("admob2").interstitialShows, 1);
    // An ad on screen holds resume ads back until its close or its failure to show is reported.
    EXPECT_FALSE(sdk().canShowResumeAd);
    EXPECT_EQ(item("admob").interstitialShows, 0);
}

TEST_F(AdSdkWorld, BothWeightedItemsAreChosenOverManyDraws) {
    Start(TwoNetworks());  // interstitial priorities 1 and 3
    item("admob").interstitial = true;
    item("admob2").interstitial = true;
    // With weights 1 and 3 the draw is one of four numbers, and two of them go to admob, so about
    // 100 shows are expected for each item. The bound of 60 lies more than five standard
    // deviations (about 7 each) below that, so chance will hardly ever fail it.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(sdk().ShowInterstitial({}));
    // The interstitial rule gives the first item the draws 0 and 1 of 0..3: about half.
    EXPECT_GT(item("admob").interstitialShows, 60);
    EXPECT_GT(item("admob2").interstitialShows, 60);
    EXPECT_EQ(item("admob").interstitialShows + item("admob2").interstitialShows, 200);
}

TEST_F(AdSdkWorld, TheCloseCallbackOfARefusedRequestRunsOnceAtTheNextClose) {
    Start(TwoNetworks());
    int closes = 0;
    // The refused request still leaves its callback behind, and the next close of an interstitial
    // runs it, even though that ad was not shown by this request.
    EXPECT_FALSE(sdk().ShowInterstitial({}, [&] { ++closes; }));
    item("admob").interstitial = true;
    item("admob").Report(AdEvent::interstitial_closed);
    // Also an ending, but the close before it has already used up the callback, so the count stays
    // at 1.
    item("admob").Report(AdEvent::interstitial_show_failed);
    Pump();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(sdk().canShowResumeAd);
}

// An ad shows when the caller's number is a multiple of "times": with 3 that is 3, 6 and also 0.
// Without a positive "times" nothing shows, so 0 is refused there and 2 or 4 do not count as
// multiples of -2. With 1 every number passes, a negative one included.
TEST_F(AdSdkWorld, SmartInterstitialsInCountMode) {
    const struct {
        const char* extra;
        std::vector<int> times;
        std::vector<bool> shown;
    } cases[] = {
        {"times=3", {1, 2, 3, 4, 5, 6, 0}, {false, false, true, false, false, true, true}},
        {"", {0, 1, 3, 10}, {false, false, false, false}},  // "times" absent: never
        {"times=-2", {2, 4}, {false, false}},
        {"times=1", {1, 2, -7}, {true, true, true}},
    };
    for (const auto& c : cases) {
        Restart();
        auto values = TwoNetworks();
        values["full_opts_extra"] = c.extra;
        Start(values);
        item("admob").interstitial = true;
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(sdk().ShowSmartInterstitial(c.times[i], {}), c.shown[i])
                << c.extra << " times " << c.times[i];
    }
}

TEST_F(AdSdkWorld, SmartInterstitialsInCoolDownMode) {
    auto values = TwoNetworks();
    // In this mode the time since the last shown interstitial decides, and the number passed by
    // the caller plays no part.
    values["full_opts_extra"] = "full_mode=1;cd=30";
    Start(values);
    item("admob").interstitial = true;
    EXPECT_TRUE(sdk().ShowSmartInterstitial(0, {}));  // the first is never refused
    Pass(10);
    EXPECT_FALSE(sdk().ShowSmartInterstitial(1, {}));
    Pass(19);
    EXPECT_FALSE(sdk().ShowSmartInterstitial(2, {}));
    // 10, 29 and then 30.5 s after the first show, against a cool-down of 30 s. A refused attempt
    // does not start the wait again; otherwise only 1.5 s would have passed here.
    Pass(1.5);
    EXPECT_TRUE(sdk().ShowSmartInterstitial(3, {}));
    EXPECT_EQ(item("admob").interstitialShows, 2);
}

TEST_F(AdSdkWorld, InterstitialsAreOffWithTheirFlag) {
    auto values = TwoNetworks();
    // Leaves out full_on, which switches interstitials off. A request is then refused without an
    // error, because the no-fill error is kept for a format that is on but has nothing loaded.
    values["ad_opts"] = "banner_on=1";
    Start(values);
    item("admob").interstitial = true;
    EXPECT_FALSE(sdk().ShowSmartInterstitial(3, {}));
    EXPECT_FALSE(sdk().ShowInterstitial({}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AdSdkWorld, TheDelayBeforeAnInterstitialIsAWholeNumberOfSecondsBelowTheBound) {
    auto values = TwoNetworks();
    // With a bound of 3 the drawn delay is 0, 1 or 2 s. Whichever it is, the call returns true
    // before the ad shows, and resume ads stay allowed until it does.
    values["full_opts_extra"] = "times=1;delay=3";
    Start(values);
    item("admob").interstitial = true;
    ASSERT_TRUE(sdk().ShowInterstitial({}));
    EXPECT_EQ(item("admob").interstitialShows, 0);
    EXPECT_TRUE(sdk().canShowResumeAd);
    Pass(2.3);  // at most 2 s
    EXPECT_EQ(item("admob").interstitialShows, 1);
    EXPECT_FALSE(sdk().canShowResumeAd);
}

TEST_F(AdSdkWorld, AnItemNamedLikeAnAdBreakProviderShowsTheAdBreakScreenFirst) {
    auto values = TwoNetworks();
    // The provider named here is admob, but priority 0 keeps that item out, so admob2 is picked.
    // It still gets the ad break, because its name contains the provider's name; the two need not
    // be equal.
    values["ad_break"] = "admob=1";
    values["full_opts"] = "admob_f=0;admob2_f=1";
    Start(values);
    engine::Node& adBreak = app->CreateNode("PzAdBreak");
    int supplied = 0;
    sdk().SetAdBreakItemCallback([&] {
        ++supplied;
        return &adBreak;
    });
    // A sibling added beforehand gives the check on the last child its meaning: the screen has to
    // be moved behind it in the order of children.
    canvas->CreateChild("SomethingOnTop");
    item("admob2").interstitial = true;

    ASSERT_TRUE(sdk().ShowInterstitial({}));
    EXPECT_EQ(adBreak.parent(), canvas);
    EXPECT_TRUE(adBreak.activeSelf());
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), &adBreak);
    EXPECT_EQ(item("admob2").interstitialShows, 0);
    // The checks at 0.9 s and 1.2 s enclose the moment when the screen gives way to the
    // interstitial.
    Pass(0.9);
    EXPECT_EQ(item("admob2").interstitialShows, 0);
    Pass(0.3);
    EXPECT_EQ(item("admob2").interstitialShows, 1);
    EXPECT_FALSE(adBreak.activeSelf());

    // The screen is made once and reused.
    ASSERT_TRUE(sdk().ShowInterstitial({}));
    EXPECT_TRUE(adBreak.activeSelf());
    Pass(1.5);
    EXPECT_EQ(supplied, 1);
    EXPECT_EQ(item("admob2").interstitialShows, 2);
}

TEST_F(AdSdkWorld, WithoutAnAdBreakProviderTheInterstitialShowsAtOnce) {
    auto values = TwoNetworks();
    values["ad_break"] = "own=1";
    Start(values);
    int supplied = 0;
    sdk().SetAdBreakItemCallback([&] {
        ++supplied;
        return &app->CreateNode("PzAdBreak");
    });
    item("admob").interstitial = true;
    // Leaving out admob2 makes admob the certain pick. It does not match the provider "own", so
    // the ad shows within the call and the screen is not even asked for.
    ASSERT_TRUE(sdk().ShowInterstitial({"admob2"}));
    EXPECT_EQ(item("admob").interstitialShows, 1);
    EXPECT_EQ(supplied, 0);
}

// ---- rewarded formats

TEST_F(AdSdkWorld, ARewardedVideoCallbackRunsAtMostOnceAndIsTrueOnlyForAFinishedVideo) {
    // Each row lists the events reported while a video is up, the answers the callback must hear,
    // and how many completions are broadcast. A finished video is broadcast only when no callback
    // is waiting: in the row with stray events the failure to show has already answered false, so
    // the late finish counts as one completion.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, AdEvent>> reported;
        std::vector<bool> heard;
        int completes;
        bool resumeAdsAgain = true;  // a load failure alone does not end the video on screen
    } cases[] = {
        {"watched",
         {{"admob", AdEvent::rewardvideo_finished}, {"admob", AdEvent::rewardvideo_closed}},
         {true},
         0},
        {"closed early", {{"admob", AdEvent::rewardvideo_closed}}, {false}, 0},
        {"failed to show, then stray events",
         {{"admob", AdEvent::rewardvideo_show_failed},
          {"admob", AdEvent::rewardvideo_closed},
          {"admob", AdEvent::rewardvideo_failed},
          {"admob", AdEvent::rewardvideo_finished}},
         {false},
         1},
        {"load failure of the item shown", {{"admob", AdEvent::rewardvideo_failed}}, {false}, 0, false},
        // Another item's load failure while the video plays does not cost the reward.
        {"other item's load failure",
         {{"admob2", AdEvent::rewardvideo_failed},
          {"admob", AdEvent::rewardvideo_finished},
          {"admob", AdEvent::rewardvideo_closed}},
         {true},
         0},
        {"other item's load failure, then closed early",
         {{"admob2", AdEvent::rewardvideo_failed}, {"admob", AdEvent::rewardvideo_closed}},
         {false},
         0},
    };
    Start(TwoNetworks());
    item("admob").video = true;
    for (const auto& c : cases) {
        std::vector<bool> heard;
        // All rows run in one session, so the completions add up and each row is judged by the
        // difference.
        const int completesBefore = videoCompletes;
        sdk().ShowRewardedVideo([&](bool watched) { heard.push_back(watched); });
        EXPECT_FALSE(sdk().canShowResumeAd) << c.what;
        for (const auto& [name, event] : c.reported) item(name).Report(event);
        Pump();
        Pump();
        EXPECT_EQ(heard, c.heard) << c.what;
        EXPECT_EQ(videoCompletes - completesBefore, c.completes) << c.what;
        EXPECT_EQ(sdk().canShowResumeAd, c.resumeAdsAgain) << c.what;
    }
    // admob2 never has a video loaded, so each row's show must have gone to admob.
    EXPECT_EQ(item("admob").videoShows, int(std::size(cases)));
}

TEST_F(AdSdkWorld, WithoutAVideoLoadedTheCallbackNeverRunsAndTheMissIsReported) {
    Start(TwoNetworks());
    EXPECT_FALSE(sdk().IsVideoReady());
    bool heard = false;
    // With nothing loaded the callback is dropped without an answer, unlike a rewarded
    // interstitial, whose callback hears false. A caller learns of the miss from the error alone.
    sdk().ShowRewardedVideo([&](bool) { heard = true; });
    Pump();
    EXPECT_FALSE(heard);
    EXPECT_EQ(errors, (std::vector<AdSdkError>{AdSdkError::rewardvideo_show_nofill}));
    EXPECT_TRUE(sdk().canShowResumeAd);

    // A video of priority 0 is loaded but never chosen.
    auto values = TwoNetworks();
    item("admob").video = true;
    item("admob").priorityVideo = 0;
    // The count goes by what is loaded and ignores the priority, so it can be above zero while no
    // video can be shown.
    EXPECT_EQ(sdk().GetVideoReadyCount(), 1);
    sdk().ShowRewardedVideo([&](bool) { heard = true; });
    EXPECT_EQ(item("admob").videoShows, 0);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(AdSdkWorld, AVideoWithoutCallbackBroadcastsItsCompletion) {
    Start(TwoNetworks());
    item("admob2").video = true;
    bool heard = false;
    sdk().ShowRewardedVideo([&](bool) { heard = true; });
    // There is one place for the waiting callback, and a call without one empties it. The finish
    // then finds nobody waiting and is broadcast instead.
    sdk().ShowRewardedVideo();  // replaces the pending callback
    item("admob2").Report(AdEvent::rewardvideo_finished);
    Pump();
    EXPECT_FALSE(heard);
    EXPECT_EQ(videoCompletes, 1);
}

TEST_F(AdSdkWorld, ARewardedInterstitialAnswersOnceAndFalseAtOnceWhenNoneShows) {
    Start(TwoNetworks());
    std::vector<bool> heard;
    const auto record = [&](bool watched) { heard.push_back(watched); };

    sdk().ShowRewardInterstitial(record);  // nothing loaded
    // The answer has to be there before any frame runs, which is why no Pump comes first.
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_EQ(errors, (std::vector<AdSdkError>{AdSdkError::rewardinti_show_nofill}));

    heard.clear();
    item("admob").rvinti = true;
    EXPECT_TRUE(sdk().IsRewardInterstitialReady());
    sdk().ShowRewardInterstitial(record);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(item("admob").rvintiShows, 1);
    item("admob").Report(AdEvent::rvinterstitial_finished);
    item("admob").Report(AdEvent::rvinterstitial_closed);
    // The finish has already answered true, so neither the close nor this failure may add a second
    // answer.
    item("admob").Report(AdEvent::rvinterstitial_show_failed);
    Pump();
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_TRUE(sdk().canShowResumeAd);

    heard.clear();
    sdk().ShowRewardInterstitial(record);
    item("admob").Report(AdEvent::rvinterstitial_show_failed);
    // The order is turned round here: once the failure has answered false, a late finish cannot
    // turn it into a reward.
    item("admob").Report(AdEvent::rvinterstitial_finished);
    Pump();
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(AdSdkWorld, WithRewardedInterstitialsOffTheCallbackHearsFalseAtOnceWithoutAnError) {
    auto values = TwoNetworks();
    // Leaves out rvfull_on, so the loaded ad below is not used. The caller still gets its false,
    // so a game that waits for the answer does not hang.
    values["ad_opts"] = "banner_on=1;full_on=1;rewardedvideo_on=1";
    Start(values);
    item("admob").rvinti = true;
    std::vector<bool> heard;
    sdk().ShowRewardInterstitial([&](bool watched) { heard.push_back(watched); });
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_EQ(item("admob").rvintiShows, 0);
    EXPECT_TRUE(errors.empty());
}

// ---- the background rule

TEST_F(AdSdkWorld, ReturningAfterALongStayShowsTheConfiguredResumeAdOnce) {
    auto values = TwoNetworks();
    values["app_opts"] = "resume_ad=1";
    values["full_opts_extra"] = "video_menu=10";
    Start(values);
    item("admob").interstitial = true;
    Background(9 * 60);
    EXPECT_EQ(item("admob").interstitialShows, 0);
    // One stay gives two calls, one when the app pauses and one when it returns.
    EXPECT_EQ(item("admob").pauses, 2);
    // A stay of exactly ten minutes is enough; the one of nine minutes before it was not, and the
    // two are not added together.
    Background(10 * 60);
    EXPECT_EQ(item("admob").interstitialShows, 1);
    // Returning from that interstitial (still on screen) never shows another.
    Background(10 * 60);
    EXPECT_EQ(item("admob").interstitialShows, 1);
    item("admob").Report(AdEvent::interstitial_closed);
    Pump();
    Background(10 * 60 + 1);
    EXPECT_EQ(item("admob").interstitialShows, 2);
    // SetShowResumeAdState holds resume ads back too.
    sdk().SetShowResumeAdState(false);
    item("admob").Report(AdEvent::interstitial_closed);
    Pump();
    // Withdrawn a second time because the close just played has given the permission back.
    sdk().SetShowResumeAdState(false);
    Background(11 * 60);
    EXPECT_EQ(item("admob").interstitialShows, 2);
}

TEST_F(AdSdkWorld, TheResumeAdOfEachMode) {
    // Mode 1 shows an interstitial; mode 2 a rewarded video, or an interstitial when no video is
    // loaded; mode 3 calls the hook for the app-open ad. Modes 0 and 4 show nothing after the same
    // ten minutes.
    const struct {
        int mode;
        bool videoLoaded;
        int interstitials, videos, appOpens;
    } cases[] = {
        {0, true, 0, 0, 0}, {1, true, 1, 0, 0}, {2, false, 1, 0, 0},
        {2, true, 0, 1, 0}, {3, true, 0, 0, 1}, {4, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Restart();
        auto values = TwoNetworks();
        values["app_opts"] = "resume_ad=" + std::to_string(c.mode);
        Start(values);
        int appOpens = 0;
        sdk().adOpenShowCallback = [&] { ++appOpens; };
        item("admob").interstitial = true;
        item("admob").video = c.videoLoaded;
        Background(10 * 60);
        EXPECT_EQ(item("admob").interstitialShows, c.interstitials) << c.mode;
        EXPECT_EQ(item("admob").videoShows, c.videos) << c.mode;
        EXPECT_EQ(appOpens, c.appOpens) << c.mode;
    }
}

TEST_F(AdSdkWorld, BeforeTheItemsExistTheBackgroundIsIgnored) {
    source->ready = false;
    auto values = TwoNetworks();
    values["app_opts"] = "resume_ad=1";
    Configure(values);
    sdk().Init(
        canvas, [this](const std::string& name) { return Make(name); }, true);
    Background(11 * 60);
    source->ready = true;
    Pass(1.5);
    item("admob").interstitial = true;
    // The eleven minutes spent before the items existed must leave nothing behind that a later
    // return to the foreground could act on.
    app->SetPaused(false);
    EXPECT_EQ(item("admob").interstitialShows, 0);
    EXPECT_EQ(item("admob").pauses, 0);
}

// ---- failures that must not cost the game anything

TEST_F(AdSdkWorld, ACallbackThatThrowsCostsOneLogLineAndTheRestStillRuns) {
    Start(TwoNetworks());
    item("admob").video = true;
    item("admob").banner = true;
    int runs = 0;
    sdk().ShowRewardedVideo([&](bool) {
        ++runs;
        // The line feed in the message shows that the text of an exception is escaped before it is
        // logged.
        throw std::runtime_error("reward\nfailed");
    });
    testing_support::LogLines log;
    item("admob").Report(AdEvent::rewardvideo_finished);
    item("admob").Report(AdEvent::rewardvideo_closed);
    Pump();
    // The callback counts as used although it threw, so the close that follows does not run it
    // again.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(LinesContaining(log, LogLevel::Error, "threw"), 1u);
    EXPECT_TRUE(LinesContaining(log, LogLevel::Error, "reward\\x0afailed"));
    // The finished video still brought the banner back, and the close was still played.
    EXPECT_EQ(item("admob").bannerShows, 1);
    EXPECT_EQ(EventsOf("admob").back(), AdEvent::rewardvideo_closed);
    EXPECT_TRUE(sdk().canShowResumeAd);
}

TEST_F(AdSdkWorld, AListenerThatThrowsDoesNotCostTheReward) {
    Start(TwoNetworks());
    // This listener throws at the broadcast of each event. The failure must stay within the
    // broadcast, so that the step that answers the reward callback still runs.
    pz::Messenger::AddListener<pz::AdBase*, AdEvent>(
        pz::MESSAGE_ADSDK_EVENT, [](pz::AdBase*, AdEvent) { throw std::logic_error("listener"); });
    item("admob").video = true;
    std::vector<bool> heard;
    sdk().ShowRewardedVideo([&](bool watched) { heard.push_back(watched); });
    testing_support::LogLines log;
    item("admob").Report(AdEvent::rewardvideo_finished);
    item("admob").Report(AdEvent::rewardvideo_closed);
    Pump();
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_EQ(LinesContaining(log, LogLevel::Error, "threw"), 2u);  // one per event
}

TEST_F(AdSdkWorld, HooksThatThrowAnswerTheirDefault) {
    Start(TwoNetworks());
    sdk().isRemoveAdCallback = []() -> bool { throw std::runtime_error("hook"); };
    testing_support::LogLines log;
    item("admob").interstitial = true;
    // The throwing hook is taken to have answered false, meaning that ads are not removed, so the
    // interstitial shows.
    EXPECT_TRUE(sdk().ShowInterstitial({}));
    EXPECT_EQ(LinesContaining(log, LogLevel::Error, "isRemoveAdCallback threw"), 1u);
}

namespace {

// Reports one last event while it is being destroyed, as a careless adapter might.
class ReportsWhenGone : public FakeAdItem {
  public:
    using FakeAdItem::FakeAdItem;
    // The base part of the object is still whole while this destructor runs, so Report can be
    // called; no shared pointer owns the item any longer.
    ~ReportsWhenGone() override { Report(AdEvent::interstitial_closed); }
};

}  // namespace

TEST_F(AdSdkWorld, EventsOfAnItemThatHasGoneAreLoggedOnceEachAndIgnored) {
    Start(TwoNetworks());
    int closes = 0;
    sdk().interstitialCloseCallback = [&] { ++closes; };
    // Made outside the factory, so the core's list holds no reference to it and the reset below
    // really destroys it.
    auto gone = std::make_shared<ReportsWhenGone>("admob3");
    gone->Init(canvas, [this](pz::AdBase* item, AdEvent e) { sdk().OnAdEvent(item, e); });
    gone->Report(AdEvent::interstitial_closed);  // queued while alive, played after it has gone
    testing_support::LogLines log;
    gone.reset();  // and one more from its destructor
    Pump();
    // One line for the event queued while the item lived and one for the event from its
    // destructor. Neither reaches the close callback or the broadcast.
    EXPECT_EQ(LinesContaining(log, LogLevel::Error, "FireEvent Error ad is null!"), 2u);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(EventsOf("admob3").empty());
}

TEST_F(AdSdkWorld, AnUnknownNameForSetAdItemActiveIsLoggedAndAKnownOneLeavesThePicks) {
    Start(TwoNetworks());
    testing_support::LogLines log;
    sdk().SetAdItemActive("nobody", false);
    EXPECT_EQ(LinesContaining(log, LogLevel::Warning, "SetAdItemActive no ad item for provider: nobody"), 1u);
    item("admob").interstitial = true;
    sdk().SetAdItemActive("admob", false);
    // admob is the one loaded item, so taking it out leaves nothing to show. Its loaded flag is
    // untouched, and making it active again is enough for the next request.
    EXPECT_FALSE(sdk().ShowInterstitial({}));
    sdk().SetAdItemActive("admob", true);
    EXPECT_TRUE(sdk().ShowInterstitial({}));
}

// ---- the rest of the surface

TEST_F(AdSdkWorld, RectanglesAreReadyOnlyWhenOnAndAllowed) {
    auto values = TwoNetworks();
    values["app_opts"] = "ad_after_rate=1";
    Start(values);
    item("admob2").rectangle = true;
    testing_support::LogLines log;
    // No rating hook is set yet, which counts as not rated, and that is enough to hold the
    // rectangle back under ad_after_rate=1.
    EXPECT_FALSE(sdk().IsRectangleReady());
    EXPECT_TRUE(log.Has(LogLevel::Debug, "IsRectangleReady user not rated."));
    sdk().isUserRatedCallback = [] { return true; };
    EXPECT_TRUE(sdk().IsRectangleReady());
}

TEST_F(AdSdkWorld, MuteHookMutesEveryItemBeforeEachLoadPass) {
    Configure(TwoNetworks());
    // Set before Init, because the first load pass has already run by the end of the 0.3 s below.
    sdk().adIsMuteCallback = [] { return true; };
    sdk().Init(
        canvas, [this](const std::string& name) { return Make(name); }, true);
    Pass(0.3);
    EXPECT_EQ(item("admob").mutes, 1);
    // The last argument is a delay: a new load pass follows half a second later, so 0.4 s show
    // nothing new and 0.6 s do. The two passes with four requests each make the 8 below.
    sdk().SetOrientation(true, true, true, 0.5f);
    EXPECT_TRUE(sdk().IsLandscape());
    app->Advance(0.4);
    EXPECT_EQ(item("admob").mutes, 1);
    app->Advance(0.2);
    EXPECT_EQ(item("admob").mutes, 2);
    EXPECT_EQ(item("admob2").requests, 8);
}

TEST_F(AdSdkWorld, DelayCallbackRunsOnceAfterTheDelay) {
    Start(TwoNetworks());
    int runs = 0;
    sdk().DelayCallback(2.f, [&] { ++runs; });
    // 1.9 s and 2.1 s enclose the delay of 2 s, and the longer wait at the end shows that the call
    // does not repeat.
    app->Advance(1.9);
    EXPECT_EQ(runs, 0);
    app->Advance(0.2);
    EXPECT_EQ(runs, 1);
    Pass(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdSdkWorld, TheOwnItemIsTheCrossPromotionItemWithItsRecommendations) {
    auto values = TwoNetworks();
    // The item "own" takes its place in the list like any other and is also kept apart as
    // selfAdWrapper. The ids in recommend_ads are separated by slashes.
    values["ad_provider"] = "own=1;admob=1";
    values["recommend_ads"] = "exe=1;ids=com.pz.a/com.pz.b";
    Start(values);
    EXPECT_TRUE(sdk().showSelfAd);
    EXPECT_EQ(sdk().selfAdWrapper.get(), &item("own"));
    EXPECT_EQ(sdk().recommendAds, (std::vector<std::string>{"com.pz.a", "com.pz.b"}));
    ASSERT_EQ(sdk().adList.size(), 2u);
    // This overload goes to the cross-promotion item and hands it the text as its tracking name,
    // whereas the overload with a list of exclusions picks among the items.
    sdk().ShowInterstitial(nullptr, "Interstitial");
    EXPECT_EQ(item("own").shownCampaignTrackings, (std::vector<std::string>{"Interstitial"}));
    // The hook is asked anew, so its refusal turns cross-promotion off in a running session,
    // although the item was made and used before.
    sdk().checkShowSelfAdCallback = [] { return false; };
    EXPECT_FALSE(sdk().IsShowSelfAd());
    EXPECT_FALSE(sdk().showSelfAd);
}
