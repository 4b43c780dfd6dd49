// Where the game asks for ads, end to end: the built game, headless, against the simulated ad network,
// with the packaged configuration or one served by a server of the test's own on 127.0.0.1.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e/PackagedConfig.h"
#include "e2e/SavedGame.h"
#include "e2e/SolitaireSession.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

// The packaged table falls back after ten seconds; the loads then take a fifth of a second.
const std::vector<std::string> kAdsReady = {"wait 11", "settle", "wait 1", "settle"};
// Seconds left after a pop-up is opened or closed, before the script clicks or dumps again.
constexpr const char* kShown = "wait 0.6";
// Seconds left for a new deal before the script goes on.
constexpr const char* kDealt = "wait 3";
// With fill=1 every ad request is filled, so the tests can expect exact results instead of
// allowing for a failed load.
const std::vector<std::string> kSimulated = {"--ads-sim", "fill=1,latency=0.2"};

// These prefixes end in a slash; callers add just the button's name.
const std::string kMenu = "UIControl/CanvasFloat/UITipGame/Fit/Panel/";
const std::string kOffer = "UIControl/CanvasFloat/UITipNoMoreMoveVideoGet/Fit/Panel/";
const std::string kQuit = "UIControl/CanvasAd/PzQuitWindow/Fit/Panel/";

std::string Click(const std::string& path) {
    return "click " + path;
}

// A new game from the game menu; the dump after it shows the ad it brought, if any.
std::vector<std::string> MenuNewGame(const std::string& dump) {
    // The dump comes before the wait for the deal, so it catches an ad that came up with the new
    // game. The wait at the end lets these blocks be chained.
    return {"click BtnShowTipGame", kShown, Click(kMenu + "BtnPlay"), "frames 2", "settle",
            "dump " + dump,         kDealt};
}

// Copies the parts into one script in the order given, so a test reads in the order the game plays
// it.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

bool IsOpen(const nlohmann::json& dump, const std::string& dialog) {
    for (const auto& name : dump["dialogs"])
        if (name == dialog) return true;
    return false;
}

// Compares whole paths, although the click command also takes a short name such as BtnTheme. Give
// the full path in a negative check: a short one would pass without testing anything.
bool Clickable(const nlohmann::json& dump, const std::string& path) {
    for (const auto& button : dump["buttons"])
        if (button == path) return true;
    return false;
}

// "interstitial", "video", ... for the full-screen ad on show, "" for none.
std::string FullScreen(const nlohmann::json& dump) {
    // The dump is const here, so operator[] cannot add a missing key; "ads" and "fullscreen" must
    // be present in the dump.
    const auto& ad = dump["ads"]["fullscreen"];
    return ad.is_object() ? ad["format"].get<std::string>() : "";
}

std::size_t FoundationCards(const nlohmann::json& dump) {
    const Table table{dump};
    std::size_t total = 0;
    // Piles 7 to 10 are the four foundations; adding them up spares a test from knowing which suit
    // a card went to.
    for (int f = 7; f <= 10; ++f) total += table.Count(f);
    return total;
}

// The packaged table as the engine's remote settings serve it, with some options replaced.
std::string ServedConfig(const std::map<std::string, std::string>& replaced) {
    nlohmann::json served = PackagedConfig();
    // Replaces the option's whole string. Nothing is merged with the packaged value, so a test
    // that changes one setting inside app_opts has to spell out the others as well.
    for (const auto& [key, value] : replaced) served[key] = value;
    return served.dump();
}

class AdTriggersE2E : public ::testing::Test {
  protected:
    // Declared before the session so that it is destroyed after it: the session's data folder lies
    // inside.
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
    testing_support::LocalHttpServer http;

    // Covers `session` only. A test that creates another SolitaireSession has to give it its own
    // arguments.
    void SetUp() override { session.AddArguments(kSimulated); }
    // The game fetches this configuration instead of waiting for the packaged table.
    void Serve(const std::map<std::string, std::string>& replaced) {
        const std::string body = ServedConfig(replaced);
        // The body is captured by value because the handler runs long after Serve has returned.
        // The route is added before the server starts, so no request can come too early for it.
        http.server.Get("/config.json", [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        ASSERT_TRUE(http.Start());
        // The argument reaches only a game launched afterwards, so call Serve before Run.
        session.AddArguments({"--config-url", http.Url("/config.json")});
    }
    int Run(const std::vector<std::string>& lines) {
        const int status = session.Run(lines);
        // Records a failed run with the game's log but does not end the test, which goes on to
        // read its dumps. The extra sessions below use ASSERT_EQ on their own Run and stop there.
        EXPECT_EQ(status, 0) << session.Log();
        return status;
    }
};

}  // namespace

TEST_F(AdTriggersE2E, ThePackagedConfigurationShowsABannerAndEveryThirdMenuGameAnInterstitial) {
    // The third game's ad is watched and closed before the fourth is asked for, and the dump in
    // between shows the screen free again.
    Run(Join({kAdsReady,
              {"dump started"},
              MenuNewGame("first"),
              MenuNewGame("second"),
              MenuNewGame("third"),
              {"ad watch", "ad close", "frames 2", "dump closed"},
              MenuNewGame("fourth")}));
    EXPECT_EQ(session.Dump("started")["ads"]["banner"], "admob");
    EXPECT_EQ(FullScreen(session.Dump("first")), "");
    EXPECT_EQ(FullScreen(session.Dump("second")), "");
    EXPECT_EQ(FullScreen(session.Dump("third")), "interstitial");
    EXPECT_EQ(FullScreen(session.Dump("closed")), "");
    EXPECT_EQ(session.Dump("closed")["ads"]["banner"], "admob") << "the banner comes back";
    const auto fourth = session.Dump("fourth");
    EXPECT_EQ(FullScreen(fourth), "");
    // One line for each number: the game asks once per new game, and the count moves on whether or
    // not an ad is shown.
    for (const char* asked : {"ShowSmartInterstitial 1: not shown", "ShowSmartInterstitial 2: not shown",
                              "ShowSmartInterstitial 3: shown", "ShowSmartInterstitial 4: not shown"})
        EXPECT_EQ(session.LogCount(asked), 1) << asked;
    // Every new game started, the ad or not.
    EXPECT_EQ(fourth["step"], 0);
    // A fresh Klondike deal lays out 28 of the 52 cards and leaves 24 in the stock, so 24 with
    // step 0 means a new game.
    EXPECT_EQ(Table{fourth}.Count(SavedGame::kStock), 24u);
}

TEST_F(AdTriggersE2E, InTheCoolDownModeASecondInterstitialWaitsOutTheCoolDown) {
    // With full_mode=1 the cool-down of cd seconds sets the pace: the very first menu game brings
    // an ad, though times=3 is still there.
    Serve({{"full_opts_extra", "video_menu=10;delay=0;times=3;cd=30;full_mode=1"}});
    // A served configuration needs no ten-second wait for the packaged table, so this script
    // starts with shorter waits than kAdsReady.
    Run(Join({{"wait 0.5", "settle", "wait 1", "settle"},
              MenuNewGame("first"),
              {"ad watch", "ad close", "frames 2"},
              MenuNewGame("refused"),
              {"wait 30"},
              MenuNewGame("after")}));
    EXPECT_EQ(FullScreen(session.Dump("first")), "interstitial") << "the first is never held back";
    // The ad's own time aside, the script waits only 3 s for the deal and 0.6 s for the menu
    // between the two new games, far below cd=30. The later "wait 30" takes the third one past it.
    EXPECT_EQ(FullScreen(session.Dump("refused")), "") << "within 30 s of the last one";
    EXPECT_EQ(FullScreen(session.Dump("after")), "interstitial");
    // ": not shown" does not contain ": shown", so the refused request is not counted.
    EXPECT_EQ(session.LogCount(": shown"), 2);
}

TEST_F(AdTriggersE2E, TheWandVideoWatchedToTheEndLiftsOneCardAndClosedEarlyGivesNothing) {
    // The saved table goes in before the run, as the game loads it at launch. With no move left on
    // it, the hint button opens the video offer.
    StuckTable().StoreIn(session);
    const std::vector<std::string> offer = {"click BtnHint", kShown, Click(kOffer + "videoGetButton"),
                                            "frames 2", "settle"};
    Run(Join({kAdsReady, offer, {"dump playing", "ad watch", "ad close", "wait 4", "dump watched"}}));
    EXPECT_EQ(FullScreen(session.Dump("playing")), "video");
    const auto watched = session.Dump("watched");
    EXPECT_EQ(FullScreen(watched), "");
    EXPECT_FALSE(IsOpen(watched, "UITipNoMoreMoveVideoGet"));
    // The same table ends with 0 foundation cards in the session below, so this one card came from
    // the reward.
    EXPECT_EQ(FoundationCards(watched), 1u) << "the wand lifted one card home, once";

    // The close button is offered before the end (close=0): closing then earns nothing.
    SolitaireSession early{GameBinary(), dir.path() / "early"};
    // A data folder of its own, so the card lifted in the first run is not carried over.
    StuckTable().StoreIn(early);
    early.AddArguments({"--ads-sim", "fill=1,latency=0.2,close=0"});
    ASSERT_EQ(early.Run(Join({kAdsReady, offer, {"wait 1", "ad close", "wait 4", "dump closed"}})), 0)
        << early.Log();
    const auto closed = early.Dump("closed");
    EXPECT_EQ(FullScreen(closed), "");
    EXPECT_TRUE(IsOpen(closed, "UITipNoMoreMoveVideoGet")) << "the offer stays open";
    EXPECT_EQ(FoundationCards(closed), 0u);
}

TEST_F(AdTriggersE2E, AThemeUnlockedByVideoIsOwnedAndTheSixthVideoOfTheDayIsRefused) {
    // Four theme videos already watched today (the day's routine ran this morning).
    session.SetPref("DataGameUserSave", R"({"finishDailyTime":2,"finishDailyMonth":3})");
    session.SetPref("DataDailyGiftSave", R"({"oneDayTimes":0,"oneDayAdTimes":4})");
    const auto unlock = [](int item) {
        return std::vector<std::string>{"click UIThemeItem" + std::to_string(item) + "/Lock", "wait 0.5",
                                        "click UITipNewSkinVideoGet/Panel/BtnWatch", "wait 0.6", "settle"};
    };
    // The prefs command writes the stored records to the file that Dump("prefs") reads back, which
    // lets the test check what was saved and not only what is on screen.
    Run(Join({kAdsReady,
              {"click BtnTheme", kShown},
              unlock(44),
              {"dump playing", "ad watch", "ad close", "wait 1", "dump owned",
               "prefs " + session.File("prefs.json").string()}}));
    EXPECT_EQ(FullScreen(session.Dump("playing")), "video");
    const auto owned = session.Dump("owned");
    EXPECT_TRUE(IsOpen(owned, "UITipNewSkin")) << "the new theme is shown";
    const auto prefs = session.Dump("prefs");
    // Each record is kept in the prefs as a string of JSON, so it has to be parsed a second time.
    const auto settings = nlohmann::json::parse(prefs["DataSettingSave"].get<std::string>());
    // Item numbers run one ahead of theme numbers: clicking UIThemeItem44 adds theme 43 to the 0
    // owned from the start.
    EXPECT_EQ(settings["UnLockTheme"], nlohmann::json::array({0, 43}));
    // The four stored above plus this one make five, the last video the day allows.
    EXPECT_EQ(nlohmann::json::parse(prefs["DataDailyGiftSave"].get<std::string>())["oneDayAdTimes"], 5);

    SolitaireSession next{GameBinary(), dir.path() / "data"};  // the same day, five videos watched
    next.AddArguments(kSimulated);
    // Another item than before, because 44 is owned by now. The count of five is read back from
    // the shared folder, so the limit has to outlive a restart.
    ASSERT_EQ(next.Run(Join({kAdsReady, {"click BtnTheme", kShown}, unlock(38), {"dump refused"}})), 0)
        << next.Log();
    const auto refused = next.Dump("refused");
    EXPECT_EQ(FullScreen(refused), "");
    EXPECT_TRUE(IsOpen(refused, "UITipVideoUnavailable"));
}

TEST_F(AdTriggersE2E, TenMinutesInTheBackgroundBringAnInterstitialBack) {
    // resume_ad=1 turns on the ad for a return from the background. The time away that it takes is
    // left as packaged here; the next test shortens it through video_menu.
    Serve({{"app_opts",
            "force_redirect=0;redirect_url=;switch_menu=0;ad_after_rate=0;resume_ad=1;rate_pop=3"}});
    Run({"wait 0.5", "settle", "wait 1", "settle", "background", "wait 600", "foreground", "frames 2",
         "settle", "dump back"});
    EXPECT_EQ(FullScreen(session.Dump("back")), "interstitial");
}

TEST_F(AdTriggersE2E, ReturningFromAnInterstitialNeverShowsAnother) {
    // A minute away is enough here, so the first return brings an interstitial quickly.
    Serve(
        {{"app_opts", "force_redirect=0;redirect_url=;switch_menu=0;ad_after_rate=0;resume_ad=1;rate_pop=3"},
         {"full_opts_extra", "video_menu=1;delay=0;times=3;cd=90;full_mode=0"}});
    // 61 s is just over the one minute set by video_menu=1. The second absence is equally long, so
    // the time away alone would be enough for another ad.
    Run({"wait 0.5", "settle", "wait 1", "settle", "background", "wait 61", "foreground", "frames 2",
         "settle", "dump first",
         // Away while the interstitial shows (its link opened, say): coming back shows no other.
         "background", "wait 61", "foreground", "frames 2", "settle", "dump back", "ad watch", "ad close",
         "frames 2", "dump closed"});
    EXPECT_EQ(FullScreen(session.Dump("first")), "interstitial");
    EXPECT_EQ(FullScreen(session.Dump("back")), "interstitial") << "still the same one";
    EXPECT_EQ(FullScreen(session.Dump("closed")), "") << "and none behind it";
    // Two interstitials look alike in the dumps, so the opened events are counted: a second ad put
    // in place of the first would make this 2.
    EXPECT_EQ(session.LogCount("FireEvent: admob interstitial_opened"), 1);
    EXPECT_TRUE(session.LogContains("OnResume canShowResumeAd: False"));
}

TEST_F(AdTriggersE2E, TheBackKeyWithNothingOpenAsksToQuitAndExitGoesToTheBackground) {
    // The first back key closes the game menu and the second finds nothing open, so the one key is
    // seen doing both jobs in a single run.
    Run(Join({kAdsReady,
              {"click BtnShowTipGame", kShown, "key back", kShown, "dump menu", "key back", "frames 3",
               "dump quit", Click(kQuit + "Exit"), "frames 3", "dump exited"}}));
    const auto menu = session.Dump("menu");
    EXPECT_FALSE(IsOpen(menu, "UITipGame")) << "the back key closes the open pop-up";
    EXPECT_FALSE(IsOpen(menu, "PzQuitWindow")) << "instead of asking to quit";
    EXPECT_TRUE(IsOpen(session.Dump("quit"), "PzQuitWindow"));
    EXPECT_FALSE(session.Dump("quit")["paused"]);
    // The game still answers the dump command after Exit, so it has gone to the background and not
    // ended.
    const auto exited = session.Dump("exited");
    EXPECT_FALSE(IsOpen(exited, "PzQuitWindow"));
    EXPECT_TRUE(exited["paused"]) << "stepped aside into the background";
}

TEST_F(AdTriggersE2E, TheWinScreensNewGameAndTheCalendarsPlayCountGamesPlayed) {
    // The win is the third game played, so its new game brings an interstitial.
    OneAutoCompleteAway().StoreIn(session);
    // Two games are stored as played and the win adds one, 2 + 1 = 3, which is the number the log
    // line below must carry.
    session.SetPref("DataStatistics", R"({"playtimes":2})");
    // The ad is left open to the end, so "dump next" shows what was dealt beneath it.
    Run(Join({kAdsReady,
              {"click UIControl/Canvas/UIGame/BtnAutoPlay", "wait 7",
               "click UIControl/CanvasFloat/UITipWin/Fit/mBox/animNewGame/mBtnPlay", "wait 1", "settle",
               "dump won", kDealt, "dump next"}}));
    EXPECT_TRUE(session.LogContains("ShowSmartInterstitial 3: shown"));
    EXPECT_EQ(FullScreen(session.Dump("won")), "interstitial");
    const auto next = session.Dump("next");
    EXPECT_FALSE(IsOpen(next, "UITipWin"));
    EXPECT_EQ(Table{next}.Count(SavedGame::kStock), 24u) << "the next game is dealt under the ad";

    // Three games played: the calendar's play button brings one too, and the day is played.
    SolitaireSession daily{GameBinary(), dir.path() / "daily"};
    daily.AddArguments(kSimulated);
    // Stored as 3, not 2 as above: no game is finished first, and the calendar's button asks with
    // the count as it stands.
    daily.SetPref("DataStatistics", R"({"playtimes":3})");
    ASSERT_EQ(daily.Run(Join({kAdsReady,
                              {"click UIControl/Canvas/UIGame/TopBar/ModeName", "wait 1",
                               "click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Side/mPlayButton", "wait 1",
                               "settle", "dump asked", kDealt, "dump playing"}})),
              0)
        << daily.Log();
    EXPECT_TRUE(daily.LogContains("ShowSmartInterstitial 3: shown"));
    EXPECT_EQ(FullScreen(daily.Dump("asked")), "interstitial");
    // The ad was not closed before this dump, so the daily game does not wait for it.
    EXPECT_EQ(daily.Dump("playing")["gameType"], 1) << "the daily game starts regardless";
}

TEST_F(AdTriggersE2E, AForcedRedirectOfThreeAsksToUpgradeOnceTheGameShows) {
    Serve({{"app_opts",
            "force_redirect=3;redirect_url=https%3A%2F%2Fexample.com%2Fnew;switch_menu=0;ad_after_rate=0;"
            "resume_ad=0;"
            "rate_pop=3"}});
    Run({"wait 0.5", "settle", "wait 2", "dump asked"});
    const auto asked = session.Dump("asked");
    // An ASSERT, since the check on Btn1 below would also pass if there were no dialog at all.
    ASSERT_TRUE(IsOpen(asked, "PzMessageDialog"));
    EXPECT_TRUE(Clickable(asked, "UIControl/CanvasAd/PzMessageDialog/Fit/Panel/Btn0"));
    EXPECT_FALSE(Clickable(asked, "UIControl/CanvasAd/PzMessageDialog/Fit/Panel/Btn1")) << "no way around it";
    EXPECT_EQ(asked["texts"]["UIControl/CanvasAd/PzMessageDialog/Fit/Panel/Header/Title"], "Upgrade");
}

// The ad covers the game, as the ad's own screen does on a phone, so the back key does not reach
// the game's quit window under it.
TEST_F(AdTriggersE2E, TheBackKeyOverAFullScreenAdDoesNotAskToQuit) {
    // The back key is pressed twice, over the ad and again after it is closed. The second press
    // opens the quit window, which shows that the ad held back the first one and that the key
    // itself works.
    Run(Join({kAdsReady,
              MenuNewGame("first"),
              MenuNewGame("second"),
              MenuNewGame("third"),
              {"key back", "frames 3", "dump ad", "ad watch", "ad close", "frames 2", "key back", "frames 3",
               "dump after"}}));
    const auto ad = session.Dump("ad");
    EXPECT_EQ(FullScreen(ad), "interstitial");
    EXPECT_FALSE(IsOpen(ad, "PzQuitWindow"));
    const auto after = session.Dump("after");
    EXPECT_EQ(FullScreen(after), "");
    EXPECT_TRUE(IsOpen(after, "PzQuitWindow")) << "once the ad has gone the back key asks again";
}

TEST_F(AdTriggersE2E, WithNothingFilledEveryRequestFailsAndTheGamePlaysOn) {
    // A separate session, because SetUp has already told `session` to fill every ad.
    SolitaireSession dry{GameBinary(), dir.path() / "dry"};
    dry.AddArguments({"--ads-sim", "fill=0,latency=0.2"});
    StuckTable().StoreIn(dry);
    ASSERT_EQ(dry.Run(Join({kAdsReady,
                            {"dump started", "click BtnHint", kShown, "dump offer"},
                            {Click(kOffer + "newGameButton"), kDealt, "dump dealt"},
                            MenuNewGame("first"),
                            MenuNewGame("second"),
                            MenuNewGame("third"),
                            {"click BtnTheme", kShown, "click UIThemeItem44/Lock", "wait 0.5",
                             "click UITipNewSkinVideoGet/Panel/BtnWatch", "wait 0.6", "dump theme"}})),
              0)
        << dry.Log();
    EXPECT_TRUE(dry.Dump("started")["ads"]["banner"].is_null());
    EXPECT_FALSE(Clickable(dry.Dump("offer"), kOffer + "videoGetButton")) << "no video to offer";
    const auto dealt = dry.Dump("dealt");
    EXPECT_EQ(dealt["step"], 0);
    EXPECT_EQ(Table{dealt}.Count(SavedGame::kStock), 24u) << "the new game was dealt";
    EXPECT_EQ(FullScreen(dry.Dump("third")), "");
    // In the filled runs request 3 is the one that brings an ad, so here it is the empty network
    // that holds it back and not the pacing.
    EXPECT_TRUE(dry.LogContains("ShowSmartInterstitial 3: not shown"));
    // The stuck-table offer drops its video button when no video is ready, while the theme pop-up
    // keeps its button and answers the click with this dialog, the same one the daily limit shows.
    EXPECT_TRUE(IsOpen(dry.Dump("theme"), "UITipVideoUnavailable"));
    // One failure event for each ad format the game requests, so a format that was never asked for
    // would be noticed.
    for (const char* failed : {"FireEvent: admob banner_failed", "FireEvent: admob interstitial_failed",
                               "FireEvent: admob rewardvideo_failed"})
        EXPECT_TRUE(dry.LogContains(failed)) << failed;
}

}  // namespace e2e
