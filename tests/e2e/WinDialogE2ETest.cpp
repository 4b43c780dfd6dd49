// The win dialog end to end: a restored table one auto-complete away from a win, played to the
// dialog's end; the counts, the records and today's win gifts as the player sees them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "e2e/SavedGame.h"
#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

constexpr const char* kRestored = "wait 2";
constexpr const char* kAutoPlay = "click UIControl/Canvas/UIGame/BtnAutoPlay";
// Ends with a slash because Text appends the rest of the widget's path to it.
constexpr const char* kBox = "UIControl/CanvasFloat/UITipWin/Fit/mBox/";
// Themes the calendar's daily queue starts with, as theme numbers.
constexpr int kDailyThemes[] = {41, 42, 43, 39, 32, 40, 7, 34, 37, 2, 6, 16, 18, 20, 21, 23, 25, 26, 29, 30};

// A path absent from the dump reads as "<hidden>", so tests can compare against that word to
// assert that a text does not show, and a missing text never throws.
std::string Text(const nlohmann::json& dump, const std::string& path) {
    const auto& texts = dump["texts"];
    const auto it = texts.find(std::string(kBox) + path);
    return it == texts.end() ? std::string("<hidden>") : it->get<std::string>();
}

bool HasDialog(const nlohmann::json& dump, const std::string& name) {
    for (const auto& d : dump["dialogs"])
        if (d == name) return true;
    return false;
}

// SetUp stores a table that auto-complete can finish, a test adds the day's counts or records it
// needs, and one run then plays the win. WinAndWatch leaves numbered dumps, a last dump named
// "done" and the stored prefs; Frame, Text, HasDialog and StoredRecord read them. Seeding has to
// come before the run, as the game reads its records from what was stored by then.
class WinDialogE2E : public ::testing::Test {
  protected:
    // With 3 frames between dumps this covers 420 frames, about 7 seconds, which has to take in
    // the auto-complete as well as the dialog's whole sequence.
    static constexpr int kFrames = 140;

    // Must stay ahead of session, which is built from its path and destroyed before it.
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};

    void SetUp() override {
        // Runs before each test's body, so a test adds only what differs from this table.
        OneAutoCompleteAway().StoreIn(session);
        // Stored as the game stores it, as text (the trailing blank keeps the harness from storing an
        // integer), so the restored game has played 3:34.
        session.SetPref("GameData_Time", "214 ");
    }

    // Today (the session's 2 March) already seen, so the new-day routine keeps today's win count.
    void WinsToday(int wins) {
        // The win played in the test comes on top of this count: WinsToday(4) makes it the fifth
        // of the day.
        session.SetPref("DataGameUserSave", R"({"finishDailyTime":2,"finishDailyMonth":3,"dayTime":1})");
        // In fmt a doubled brace prints a single one, so 4 gives
        // {"oneDayTimes":4,"oneDayAdTimes":0}. The number is written unchecked, which lets a test
        // store a negative count.
        session.SetPref("DataDailyGiftSave", fmt::format(R"({{"oneDayTimes":{},"oneDayAdTimes":0}})", wins));
    }
    // Every daily theme already won: the queue is empty.
    void AllDailyThemesWon() {
        std::string unlocked;
        // Saved entries count from 0, so theme 41 is written as 40. The comma goes before each
        // entry but the first, giving [40,41,42,38,...].
        for (int theme : kDailyThemes) unlocked += (unlocked.empty() ? "" : ",") + std::to_string(theme - 1);
        session.SetPref("DataSettingSave", "{\"UnLockTheme\":[" + unlocked + "]}");
    }
    // Auto-completes, then dumps every 3 frames ("f0" ...) through the whole showing sequence, and once
    // more when the dialog is done.
    void WinAndWatch() {
        std::vector<std::string> script = {kRestored, kAutoPlay};
        for (int i = 0; i < kFrames; ++i) {
            script.push_back("frames 3");
            script.push_back("dump f" + std::to_string(i));
        }
        script.push_back("wait 2");
        script.push_back("dump done");
        // Written last, after the dialog has finished, so StoredRecord sees what the win left
        // behind.
        script.push_back("prefs " + session.File("prefs.json").string());
        ASSERT_EQ(session.Run(script), 0);
    }
    // Reads a dump that WinAndWatch wrote, so i runs from 0 to kFrames - 1 and the run must come
    // first.
    nlohmann::json Frame(int i) const { return session.Dump("f" + std::to_string(i)); }
    // Records are JSON stored as text within the prefs. A key that was never stored gives null,
    // and text that does not parse gives a discarded value; neither throws here, so callers can
    // check is_object first.
    nlohmann::json StoredRecord(const std::string& key) const {
        const auto prefs = session.Dump("prefs");
        if (!prefs.contains(key)) return {};
        return nlohmann::json::parse(prefs[key].get<std::string>(), nullptr, false);
    }
};

TEST_F(WinDialogE2E, OpensAFifthOfASecondAfterTheWinAndCountsToTheGamesFigures) {
    WinAndWatch();
    // The win is the moment the game screen hides the cards.
    auto cardsHidden = [](const nlohmann::json& dump) {
        // One visible card in any pile is enough to say the table still shows.
        for (const auto& pile : dump["piles"])
            for (const auto& card : pile["cards"])
                if (card["visible"] == true) return false;
        return true;
    };
    // Both hold the first dump at which the event was seen, with -1 for not yet; the 40 dumps
    // searched span about 2 seconds. The dialog's delay is the difference between the two.
    int won = -1, opened = -1;
    for (int i = 0; i < 40; ++i) {
        const auto dump = Frame(i);
        // isWin alone does not mark the moment: the cards must be hidden in the same dump.
        if (won < 0 && dump["isWin"] == true && cardsHidden(dump)) won = i;
        if (opened < 0 && HasDialog(dump, "UITipWin")) opened = i;
    }
    ASSERT_GE(won, 0) << "auto-complete never won";
    ASSERT_GE(opened, 0) << "no win dialog";
    // Dumps are 3 frames (0.05 s) apart: 0.2 s is 4 dumps, give or take the frame the win fell on.
    EXPECT_GE(opened - won, 3);
    EXPECT_LE(opened - won, 5);
    // The dialog must not be there yet in the dump where the win is first seen.
    EXPECT_FALSE(HasDialog(Frame(won), "UITipWin"));

    // Half-way through the score's count the shown score is on its way, below the final one.
    const auto done = session.Dump("done");
    const int score = done["score"], moves = done["step"], time = done["time"];
    ASSERT_GT(score, 0);
    // The clock resumes from the stored 214 seconds, so the final time cannot be less.
    EXPECT_GE(time, 214);
    EXPECT_EQ(Text(done, "StatScore/textScore"), std::to_string(score));
    EXPECT_EQ(Text(done, "StatMoves/textMoves"), std::to_string(moves));
    // Minutes and seconds, each padded to two digits: 214 seconds reads 03:34.
    EXPECT_EQ(Text(done, "StatTime/textTime"), fmt::format("{:02d}:{:02d}", time / 60, time % 60));
    // A single dump with a value other than hidden, 0 or the final score proves that the count
    // passed through steps in between.
    bool countedUp = false;
    for (int i = opened; i < kFrames; ++i) {
        const std::string shown = Text(Frame(i), "StatScore/textScore");
        if (shown != "<hidden>" && shown != "0" && shown != std::to_string(score)) countedUp = true;
    }
    EXPECT_TRUE(countedUp) << "the score jumped to its end instead of counting";

    // The first win is a new all-time best: only its mark shows, though it is today's best too.
    EXPECT_EQ(Text(done, "animTextRecord/textRecord"), std::to_string(score));
    EXPECT_EQ(Text(done, "animTextDayRecord/textDailyRecord"), std::to_string(score));
    EXPECT_EQ(Text(done, "animTextRecord/mRecord/Label"), "NEW!");
    EXPECT_EQ(Text(done, "animTextDayRecord/mDayRecord/Label"), "<hidden>");
    EXPECT_EQ(Text(done, "animDailyGift/mDailyGift1/textDailyCount"), "1 / 5");
    EXPECT_EQ(Text(done, "animNewGame/mBtnPlay/textDoneBtn"), "NEW GAME");
    // The score and the day's win count must also reach the saved records, not just the screen.
    EXPECT_EQ(StoredRecord("DataStatistics")["AllRecordScore"], score);
    EXPECT_EQ(StoredRecord("DataDailyGiftSave")["oneDayTimes"], 1);
}

TEST_F(WinDialogE2E, TheFifthWinOfTheDayWithAnEmptyThemeQueuePaysFiftyCoins) {
    // Four wins stored plus the one played reach the milestone of 5; with no queued theme left,
    // the gift is paid in coins instead.
    WinsToday(4);
    AllDailyThemesWon();
    WinAndWatch();
    EXPECT_TRUE(session.LogContains("UITipWin gift 5: 50 coins"));
    EXPECT_FALSE(session.LogContains("UITipWin gift 5: theme"));
    const auto done = session.Dump("done");
    EXPECT_EQ(Text(done, "animDailyGift/mDailyGift1/textDailyCount"), "5 / 5");
    // No theme was won, so the new-theme dialog must neither be open nor have had its prefab named
    // in the log.
    EXPECT_FALSE(HasDialog(done, "UITipNewSkin"));
    EXPECT_FALSE(session.LogContains("Prefabs/UITipNewSkin"));
    EXPECT_EQ(StoredRecord("DataDailyGiftSave")["oneDayTimes"], 5);
    // On the way the block read 4 / 5 before it filled.
    bool before = false;
    // Once a dump with 4 / 5 is found, the short-circuit skips reading the remaining ones.
    for (int i = 0; i < kFrames; ++i)
        before = before || Text(Frame(i), "animDailyGift/mDailyGift1/textDailyCount") == "4 / 5";
    EXPECT_TRUE(before);
}

TEST_F(WinDialogE2E, TheFifthWinOfTheDayWithAFullQueueUnlocksItsFirstThemeAndOpensTheNewThemeDialog) {
    // Unlike the test before, no unlocked themes are stored, so the queue still starts with theme
    // 41 and the win pays that theme and 0 coins.
    WinsToday(4);
    WinAndWatch();
    EXPECT_TRUE(session.LogContains("UITipWin gift 5: theme 41"));
    EXPECT_TRUE(session.LogContains("UITipWin gift 5: 0 coins"));
    const auto settings = StoredRecord("DataSettingSave");
    ASSERT_TRUE(settings.is_object());
    // Theme 41 is stored as entry 40, which is looked for in the list's printed text.
    EXPECT_NE(settings["UnLockTheme"].dump().find("40"), std::string::npos) << settings.dump();
    EXPECT_TRUE(HasDialog(session.Dump("done"), "UITipNewSkin"));
}

TEST_F(WinDialogE2E, TheSixthAndEleventhWinsStartTheNextMilestone) {
    struct Case {
        int before;
        const char* from;
        const char* to;
    };
    // Milestones lie five wins apart, and a reached one already counts towards the next: after 5
    // wins the block starts at 5 / 10 and this win takes it to 6 / 10.
    for (const Case& c : {Case{5, "5 / 10", "6 / 10"}, Case{10, "10 / 15", "11 / 15"}}) {
        SCOPED_TRACE(c.before);
        // Each case gets its own folder and session, so the second does not start from the wins
        // and records the first one saved. The fixture's session stays unused, which is why the
        // seeding is repeated here.
        testing_support::TempDir own;
        SolitaireSession run{GameBinary(), own.path() / "data"};
        OneAutoCompleteAway().StoreIn(run);
        run.SetPref("DataGameUserSave", R"({"finishDailyTime":2,"finishDailyMonth":3,"dayTime":1})");
        run.SetPref("DataDailyGiftSave", fmt::format(R"({{"oneDayTimes":{},"oneDayAdTimes":0}})", c.before));
        // The first 4 seconds pass without dumps; the 30 dumps that follow cover about 1.5
        // seconds, and the old count has to be on show within them.
        std::vector<std::string> script = {kRestored, kAutoPlay, "wait 4"};
        for (int i = 0; i < 30; ++i) {
            script.push_back("frames 3");
            script.push_back("dump f" + std::to_string(i));
        }
        script.push_back("wait 2");
        script.push_back("dump done");
        ASSERT_EQ(run.Run(script), 0);
        bool sawFrom = false;
        for (int i = 0; i < 30; ++i)
            sawFrom = sawFrom || Text(run.Dump("f" + std::to_string(i)),
                                      "animDailyGift/mDailyGift1/textDailyCount") == c.from;
        EXPECT_TRUE(sawFrom) << c.from;
        EXPECT_EQ(Text(run.Dump("done"), "animDailyGift/mDailyGift1/textDailyCount"), c.to);
        EXPECT_FALSE(run.LogContains("UITipWin gift")) << "no gift between milestones";
    }
}

TEST_F(WinDialogE2E, ADailyBestBelowTheAllTimeBestShowsTheDailyMark) {
    // The all-time best is far above this game's score and the daily best of 10 far below it, so
    // the win beats just one of the two.
    session.SetPref("DataStatistics", R"({"AllRecordScore":999999,"DailyRecordScore":10,"playtimes":3})");
    WinAndWatch();
    const auto done = session.Dump("done");
    EXPECT_EQ(Text(done, "animTextRecord/textRecord"), "999999");
    EXPECT_EQ(Text(done, "animTextRecord/mRecord/Label"), "<hidden>");
    EXPECT_EQ(Text(done, "animTextDayRecord/mDayRecord/Label"), "NEW!");
    EXPECT_EQ(Text(done, "animTextDayRecord/textDailyRecord"), std::to_string(done["score"].get<int>()));
}

TEST_F(WinDialogE2E, FromTheSixteenthWinOnlyTheSecondBlockShowsWithTheNextThemesThumbnail) {
    // This win becomes the sixteenth, one past the 15 that the first block's last milestone counts
    // to.
    WinsToday(15);
    WinAndWatch();
    const auto done = session.Dump("done");
    EXPECT_EQ(Text(done, "animDailyGift/mDailyGift1/textDailyCount"), "<hidden>");
    EXPECT_NE(Text(done, "animDailyGift/mDailyGift2/Caption"), "<hidden>");
    EXPECT_FALSE(session.LogContains("UITipWin gift 16"));
}

TEST_F(WinDialogE2E, ANegativeStoredWinCountCountsAsNoWinAndIsLogged) {
    // The bad count is taken as 0 and the win then adds 1, so both the dialog and the record show
    // 1 and not -6.
    WinsToday(-7);
    WinAndWatch();
    EXPECT_TRUE(session.LogContains("UITipWin: ignored win count -7"));
    EXPECT_EQ(Text(session.Dump("done"), "animDailyGift/mDailyGift1/textDailyCount"), "1 / 5");
    EXPECT_EQ(StoredRecord("DataDailyGiftSave")["oneDayTimes"], 1);
}

TEST_F(WinDialogE2E, ClosingBeforeTheGiftStepStillCountsTheWinAndItsGift) {
    // The fifth win earns a gift, so closing early has something to lose if the gift depended on
    // the animation reaching its step.
    WinsToday(4);
    // The dialog opens about 0.2 s after the win; it is closed while the score still counts.
    ASSERT_EQ(session.Run({kRestored, kAutoPlay, "wait 3.3", "dump open",
                           "click UIControl/CanvasFloat/UITipWin/Fit/mBox/BtnClose", "wait 1", "dump closed",
                           "prefs " + session.File("prefs.json").string()}),
              0);
    // These two checks prove the timing: the dialog was open and its gift block not yet shown when
    // the close button was clicked.
    ASSERT_TRUE(HasDialog(session.Dump("open"), "UITipWin"));
    EXPECT_EQ(Text(session.Dump("open"), "animDailyGift/mDailyGift1/textDailyCount"), "<hidden>")
        << "closed before the gift step";
    EXPECT_FALSE(HasDialog(session.Dump("closed"), "UITipWin"));
    // The win is counted and the gift logged although the gift step was never seen.
    EXPECT_EQ(StoredRecord("DataDailyGiftSave")["oneDayTimes"], 5);
    EXPECT_TRUE(session.LogContains("UITipWin gift 5: theme 41"));
    EXPECT_TRUE(HasDialog(session.Dump("closed"), "UITipNewSkin")) << "the won theme is still shown";
}

TEST_F(WinDialogE2E, NewGameClosesTheDialogAndDealsTheNextGame) {
    // The 6 second wait lets the dialog's sequence reach its new-game button before the click.
    ASSERT_EQ(session.Run({kRestored, kAutoPlay, "wait 6", "dump shown",
                           "click UIControl/CanvasFloat/UITipWin/Fit/mBox/animNewGame/mBtnPlay", "wait 3",
                           "dump next"}),
              0);
    EXPECT_TRUE(HasDialog(session.Dump("shown"), "UITipWin"));
    const auto next = session.Dump("next");
    EXPECT_FALSE(HasDialog(next, "UITipWin"));
    EXPECT_FALSE(next["isWin"]);
    EXPECT_NE(next["state"], 3) << "a new game is dealt";
    // A deal puts 1 to 7 cards on the seven columns, 28 in all, which leaves 24 of the 52 for the
    // stock.
    EXPECT_EQ(next["piles"][14]["cards"].size(), 24u) << "the new deal's stock";
    EXPECT_TRUE(session.LogContains("ShowSmartInterstitial "));
}

TEST_F(WinDialogE2E, TheBackKeyLeavesTheDialogOpenAndCloseWaitsForTheNextGame) {
    // One run tries both ways out in turn: the back key first, which must change nothing, then the
    // close button, which must still work and leave the game screen up.
    ASSERT_EQ(
        session.Run({kRestored, kAutoPlay, "wait 6", "key back", "wait 1", "dump back",
                     "click UIControl/CanvasFloat/UITipWin/Fit/mBox/BtnClose", "wait 1", "dump closed"}),
        0);
    EXPECT_TRUE(HasDialog(session.Dump("back"), "UITipWin"));
    const auto closed = session.Dump("closed");
    EXPECT_FALSE(HasDialog(closed, "UITipWin"));
    EXPECT_TRUE(HasDialog(closed, "UIGame"));
}

}  // namespace
}  // namespace e2e
