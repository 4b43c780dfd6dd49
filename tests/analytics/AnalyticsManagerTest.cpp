/*
 * Sends game, ad and level events through the analytics manager and its helpers, then compares
 * what each provider logged. A logged event reads as its name, followed by its parameters as JSON
 * if it has any. Providers have to be set up before events are sent, and again after Restart,
 * which stands for the next launch with saved data and logged events kept. Ad events arrive as
 * messenger broadcasts, not direct calls. Most lists are compared whole and in order, so an extra
 * event fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/core/AdBase.h"
#include "ads/core/AdSdkError.h"
#include "analytics/AnalyticsWorld.h"
#include "analytics/PzAppsFlyer.h"
#include "analytics/SolitaireAnalyics.h"
#include "platform/core/MessengerMessages.h"
#include "store/PzPlayerPrefs.h"

namespace analytics_test {
namespace {

using Strings = std::vector<std::string>;

// An ad whose only trait is its name, which the listeners read through ToString and put into their
// events.
class NamedItem : public pz::AdBase {
  public:
    explicit NamedItem(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] std::string ToString() const override { return name_; }

  private:
    std::string name_;
};

// Takes the base class so that the message always carries an AdBase pointer, whichever subclass a
// test passes.
void Broadcast(pz::AdBase& item, pz::AdBase::AdEvent event) {
    pz::Messenger::Broadcast<pz::AdBase*, pz::AdBase::AdEvent>(pz::MESSAGE_ADSDK_EVENT, &item, event);
}

// The same call takes a different shape per provider. DrawCard with "1card" becomes the joined
// name DrawCard:1card for GameAnalytics and a parameter for the other two. The number 6 is a
// value, a parameter named after the event, or valueToSum.
TEST(AnalyticsFanOut, EachProviderGetsTheEventsItsServiceTakesAndColonNamesReachOnlyGameAnalytics) {
    AnalyticsWorld world;
    world.InitProviders();
    world.app().StepFrames(1);  // Facebook comes up a frame later
    auto& manager = world.manager();
    manager.OnEvent("ADOpen:Open:admob");
    manager.OnEvent("DrawCard", std::string("1card"));
    manager.OnEvent("day7_login", 6.f);
    manager.OnEvent("Quiet", pz::EventParams{});  // an empty map sends nothing
    manager.OnEvent("Only", pz::AnalyticsAbstract::Mode::Firebase);

    EXPECT_EQ(world.Events("gameanalytics"),
              (Strings{R"(ADOpen:Open:admob {"type":"design"})", R"(DrawCard:1card {"type":"design"})",
                       R"(day7_login {"type":"design","value":6.0})"}));
    EXPECT_EQ(world.Events("firebase"),
              (Strings{R"(DrawCard {"DrawCard":"1card"})", R"(day7_login {"day7_login":6.0})", "Only"}));
    EXPECT_EQ(world.Events("facebook"),
              (Strings{R"(DrawCard {"parameters":{"DrawCard":"1card"},"valueToSum":0.0})",
                       R"(day7_login {"parameters":{},"valueToSum":6.0})"}));
}

TEST(AnalyticsFanOut, ANumberEventBeforeFacebookIsUpIsSentOnceWhenItComesUp) {
    AnalyticsWorld world;
    world.InitProviders();
    world.manager().OnEvent("Early", 3.f);
    world.manager().OnEvent("EarlyMap", std::string("x"));  // maps are not kept
    EXPECT_EQ(world.Events("facebook"), Strings{});
    // One frame is enough to bring Facebook up; the second, and the Later event, show that the
    // kept event is not sent again.
    world.app().StepFrames(2);
    world.manager().OnEvent("Later", 1.f);
    EXPECT_EQ(world.Events("facebook"), (Strings{R"(Early {"parameters":{},"valueToSum":3.0})",
                                                 R"(Later {"parameters":{},"valueToSum":1.0})"}));
}

TEST(AnalyticsFanOut, FirebaseSendsNothingWhenUnavailableAndInitIsOnceOnly) {
    AnalyticsWorld world;
    auto& manager = world.manager();
    pz::AnalyticsManager::Providers providers;
    providers.push_back(std::make_unique<pz::FirebaseAnalytics>(false));
    manager.Init(std::move(providers));
    // Had this call replaced or extended the list, there would be more than one provider, or
    // Level_Start would appear under GameAnalytics.
    manager.Init(pz::AnalyticsManager::StartupProviders(true));  // ignored: already ready
    manager.OnEvent("Level_Start");
    EXPECT_EQ(manager.analyticsList.size(), 1u);
    EXPECT_EQ(world.Events("firebase"), Strings{});
    EXPECT_EQ(world.Events("gameanalytics"), Strings{});
}

// An ad event becomes form, action and ad name: banner_show from admob2 is ADBanner:Open:admob2
// for GameAnalytics, and ADBanner with Open = admob2 for Firebase.
TEST(AnalyticsFanOut, AdEventsAreTranslatedByFormAndActionAndSdkErrorsByTheirKey) {
    AnalyticsWorld world;
    world.InitProviders();
    NamedItem admob("admob2");
    Broadcast(admob, pz::AdBase::AdEvent::banner_show);
    Broadcast(admob, pz::AdBase::AdEvent::rewardvideo_finished);
    Broadcast(admob, pz::AdBase::AdEvent::interstitial_closed);  // no form: nothing
    pz::Messenger::Broadcast<pz::AdSdkError>(pz::MESSAGE_ADSDK_ERROR_EVENT,
                                             pz::AdSdkError::interstitial_show_nofill);
    // This error yields no event, so the one SdkError line expected below belongs to the error
    // before it.
    pz::Messenger::Broadcast<pz::AdSdkError>(pz::MESSAGE_ADSDK_ERROR_EVENT,
                                             pz::AdSdkError::rewardinti_show_nofill);

    EXPECT_EQ(world.Events("gameanalytics"), (Strings{R"(ADBanner:Open:admob2 {"type":"design"})",
                                                      R"(ADRewardVideo:Finished:admob2 {"type":"design"})",
                                                      R"(SdkError:ShowInti_Nofill {"type":"design"})"}));
    EXPECT_EQ(world.Events("firebase"),
              (Strings{R"(ADBanner {"Open":"admob2"})", R"(ADRewardVideo {"Finished":"admob2"})"}));
}

TEST(AnalyticsFanOut, CustomDimensionsAreSavedInTheBackgroundAndReplayedAtTheNextStart) {
    AnalyticsWorld world;
    world.InitProviders();
    world.manager().SetCustomDimension01("Game_Complete_5", true);
    world.manager().SetCustomDimension01("Game_Complete_10", true);
    world.manager().SetCustomDimension01("Game_Complete_5", true);  // already listed
    // The pause comes before Restart because going to the background is what saves the list.
    world.app().SetPaused(true);
    world.Restart({2027, 1, 16, 10, 0, 0});
    world.InitProviders();
    const auto dimensions = world.Events("gameanalytics");
    // The first three lines are the live calls, the repeated one included. The last two are the
    // replay at the new start, where the saved list holds Game_Complete_5 only once.
    EXPECT_EQ(dimensions, (Strings{R"(customDimension01 {"type":"dimension","value":"Game_Complete_5"})",
                                   R"(customDimension01 {"type":"dimension","value":"Game_Complete_10"})",
                                   R"(customDimension01 {"type":"dimension","value":"Game_Complete_5"})",
                                   R"(customDimension01 {"type":"dimension","value":"Game_Complete_5"})",
                                   R"(customDimension01 {"type":"dimension","value":"Game_Complete_10"})"}));
}

TEST(AnalyticsFanOut, RunningTimeEventsAreSentOnceEachAtTwentyThirtyAndFortyMinutes) {
    AnalyticsWorld world;
    world.InitProviders();
    // Stops at 1199 seconds, one short of 20 minutes, so the check must stay silent. One more
    // second reaches 1200, and asking twice there must still send a single event.
    world.app().Advance(1199, 1.f / 4);
    world.manager().LogGameTimeSpan();
    EXPECT_EQ(world.Events("firebase"), Strings{});
    world.app().Advance(1, 1.f / 4);
    world.manager().LogGameTimeSpan();
    world.manager().LogGameTimeSpan();
    // The total is now 2500 seconds, beyond both 1800 and 2400, so a single check has to send two
    // events, in order.
    world.app().Advance(1300, 1.f / 4);  // past 30 and 40 at once
    world.manager().LogGameTimeSpan();
    EXPECT_EQ(world.Events("firebase"),
              (Strings{"GameTimeMore20Min", "GameTimeMore30Min", "GameTimeMore40Min"}));
}

// One level code with the names expected from both key functions. gameType switches groupKey
// between Main and Daily and has no part in mainLevel.
struct GroupCase {
    int code;
    int gameType;
    const char* groupKey;
    const char* mainLevel;
};

TEST(SolitaireAnalyicsKeys, LevelCodesFallIntoGroupsOfFiveHundred) {
    // The edges matter most: 500 is still in group 01 and 501 opens 02, while 1000 already counts
    // as 03.
    const GroupCase cases[] = {
        {1, 0, "Main_1_01", "MainLevel_01"},     {42, 0, "Main_1_01", "MainLevel_01"},
        {500, 0, "Main_1_01", "MainLevel_01"},   {501, 0, "Main_1_02", "MainLevel_02"},
        {1000, 1, "Daily_1_03", "MainLevel_03"}, {500, 1, "Daily_1_01", "MainLevel_01"},
        {501, 1, "Daily_1_02", "MainLevel_02"}};
    for (const auto& c : cases) {
        EXPECT_EQ(pz::SolitaireAnalyics::GetLevelGroupKey(1, c.code, c.gameType), c.groupKey) << c.code;
        EXPECT_EQ(pz::PzGameAnalytics::MainLevelGroupKey(c.code), c.mainLevel) << c.code;
    }
    // The event key is the group key, a colon and the code padded to five digits, so 42 becomes
    // L00042. The leading 2 ends up inside the group key.
    EXPECT_EQ(pz::SolitaireAnalyics::GetLevelEventKey(2, 42, 0), "Main_2_01:L00042");
}

TEST(SolitaireAnalyicsMilestones, TheFirstGameStartsOnceAndCompletionsSendTheirMilestonesOnce) {
    AnalyticsWorld world;
    world.InitProviders();
    auto* game = pz::SolitaireAnalyics::Instance();
    game->Init(0, 1);
    game->LevelStart(1, 42, 0);
    game->LevelStart(1, 43, 0);
    // Four completions pass the milestone at 3 and stop short of the one at 5. The fifth, below,
    // must send that one as a design event first and as a custom dimension right after it.
    for (int i = 0; i < 4; ++i) game->LevelComplete(1, 42, 0, 100);
    const auto four = world.Events("firebase");
    EXPECT_EQ(std::count(four.begin(), four.end(), "First_Game_Start"), 1);
    EXPECT_EQ(std::count(four.begin(), four.end(), "Game_Complete_3"), 1);
    EXPECT_EQ(std::count(four.begin(), four.end(), "Game_Complete_5"), 0) << "the 4th game is no milestone";
    game->LevelComplete(1, 42, 0, 100);
    const auto ga = world.Events("gameanalytics");
    EXPECT_EQ(ga.back(), R"(customDimension01 {"type":"dimension","value":"Game_Complete_5"})");
    EXPECT_EQ(ga[ga.size() - 2], R"(Game_Complete_5 {"type":"design"})");
    // The level's key arrives as two fields, the group and the level, where GetLevelEventKey joins
    // them with a colon.
    EXPECT_EQ(ga[1], R"(Start {"progression01":"Main_1_01","progression02":"L00042","type":"progression"})");
}

TEST(SolitaireAnalyicsMilestones, OpeningSixAndTenDaysAfterTheFirstGameSendsDaySevenOnce) {
    AnalyticsWorld world({2027, 1, 1, 10, 0, 0});
    world.InitProviders();
    pz::SolitaireAnalyics::Instance()->Init(0, 1);
    pz::SolitaireAnalyics::Instance()->LevelStart(1, 42, 0);
    // The first game was on the 1st at 10:00 and this opening is on the 7th at 9:00, an hour short
    // of six full days. The expected 6.0 therefore needs calendar days, not elapsed hours. The
    // opening on the 11th must add no login event.
    for (int day : {7, 11}) {
        world.Restart({2027, 1, day, 9, 0, 0});
        world.InitProviders();
        // The fan-out is up before the game's analytics start: the day-login check must still run.
        pz::SolitaireAnalyics::Instance()->Init(1, 1);
    }
    const auto events = world.Events("firebase");
    EXPECT_EQ(std::count(events.begin(), events.end(), R"(day7_login {"day7_login":6.0})"), 1);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.find("_login") != e.npos; }),
              1);
}

TEST(PzAppsFlyerAds, AdViewsByProviderNameAndInterstitialMilestonesAtTenTwentyThirty) {
    AnalyticsWorld world;
    world.InitProviders();
    auto* appsFlyer = pz::PzAppsFlyer::Instance();
    appsFlyer->Init();
    NamedItem admob("admob2"), own("own"), facebook("fb_bidding");
    Broadcast(admob, pz::AdBase::AdEvent::banner_show);
    // The name own matches no ad provider, so it gives no view event, though its interstitials
    // below still count towards the milestones.
    Broadcast(own, pz::AdBase::AdEvent::banner_show);
    Broadcast(facebook, pz::AdBase::AdEvent::rewardvideo_opened);
    Broadcast(admob, pz::AdBase::AdEvent::banner_loaded);  // not a view
    EXPECT_EQ(world.Events("appsflyer"), (Strings{R"(af_admob_ad_view {"af_ad_view":"admob2"})",
                                                  R"(af_fb_ad_view {"af_ad_view":"fb_bidding"})"}));
    for (int i = 0; i < 30; ++i) Broadcast(own, pz::AdBase::AdEvent::interstitial_opened);
    const auto events = world.Events("appsflyer");
    // Skips the two ad views checked above. Every tenth interstitial sends ShowIntiEach_10, and
    // the 20th and 30th add their own one-time event after it, which makes five lines in all.
    const Strings milestones(events.begin() + 2, events.end());
    EXPECT_EQ(milestones, (Strings{"ShowIntiEach_10", "ShowIntiEach_10", "ShowIntiOnce_20", "ShowIntiEach_10",
                                   "ShowIntiOnce_30"}));
    // The count is kept in the player prefs, where a later launch can pick it up.
    EXPECT_EQ(data::PzPlayerPrefs::GetInt(pz::PzAppsFlyer::Prefs_AdIntiShow, 0), 30);
}

}  // namespace
}  // namespace analytics_test
