// The daily calendar end to end, from a fresh install on 15 January 2027: the month on show, the days
// that can be played, a past day played in daily mode and won, the crown and medal celebration after
// the win, paging between the first and the last month, and stored calendars that cannot be right.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/SavedGame.h"
#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

// The day numbers in these tests hang on this date: day 15 comes up selected, 14 is the last open
// day and 16 the first locked one. Moving it to another month also breaks kFirstCell and the month
// names expected below.
constexpr const char* kToday = "2027-01-15T10:00:00";
constexpr const char* kLoaded = "wait 3";
constexpr const char* kOpen = "click UIControl/Canvas/UIGame/TopBar/ModeName";
// Unlike its neighbours this is a bare path, not a script line: Text() appends a node's path to
// it, so it has to keep its closing slash.
constexpr const char* kCalendar = "UIControl/CanvasFloat/UITipDaily/Fit/Panel/";
constexpr const char* kPreview =
    "click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Calendar/MonthBar/mButtonPreview";
constexpr const char* kNext =
    "click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Calendar/MonthBar/mButtonNext";
constexpr const char* kPlay = "click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Side/mPlayButton";
constexpr const char* kClose = "click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Header/BtnClose";
// 1 January 2027 is a Friday: day d sits in cell 4 + d.
constexpr int kFirstCell = 4;

// Gives the path of a day's content relative to kCalendar, ending in "mDay/" so that the caller
// adds the state it looks for: mOpen, mLock or mSelected. Day 15 gives Cell19. The offset holds
// for January 2027 alone; in a month that starts on another weekday the same cell shows another
// day.
std::string Cell(int day) {
    return "Calendar/parentOfDay/Cell" + std::to_string(kFirstCell + day) + "/mDay/";
}

// Looks up the full node path in the dump's texts and turns an absent node into "<hidden>", so a
// test can check that something is not shown with the same EXPECT_EQ it uses for a label. A
// mistyped path reads as hidden too, so keep a check nearby that finds text under the same kind of
// path.
std::string Text(const nlohmann::json& dump, const std::string& path) {
    const auto& texts = dump["texts"];
    const auto it = texts.find(std::string(kCalendar) + path);
    return it == texts.end() ? std::string("<hidden>") : it->get<std::string>();
}

// Compares whole names. That matters here because UITipDaily is also the beginning of
// UITipDailyGuide and UITipDailyGift, and the tests tell these apart.
bool HasDialog(const nlohmann::json& dump, const std::string& name) {
    for (const auto& d : dump["dialogs"])
        if (d == name) return true;
    return false;
}

// Each test gets its own temporary directory, and the runs within one test share it: what one run
// stores is what the next one starts from. `dir` has to be declared before `session`, whose
// initializer uses its path; members are built in the order of declaration.
class DailyCalendarE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};

    // Sets the clock before the test body runs. A test that needs a later day calls SetNow again
    // between two runs.
    void SetUp() override { session.SetNow(kToday); }

    // The preference holds JSON as text, so it is parsed a second time. A missing key gives null
    // and malformed text a discarded value instead of an exception; both fail an is_object()
    // check, which should come before any indexing. The script must have run PrefsLine() first.
    nlohmann::json Stored(const std::string& key) const {
        const auto prefs = session.Dump("prefs");
        if (!prefs.contains(key)) return {};
        return nlohmann::json::parse(prefs[key].get<std::string>(), nullptr, false);
    }
    std::string PrefsLine() const { return "prefs " + session.File("prefs.json").string(); }
};

TEST_F(DailyCalendarE2E, AFreshInstallShowsThisMonthWithTodaySelectedAndTheDaysAfterItLocked) {
    ASSERT_EQ(session.Run({kLoaded, kOpen, "wait 1", "dump shown"}), 0);
    const auto shown = session.Dump("shown");
    EXPECT_TRUE(HasDialog(shown, "UITipDaily"));
    EXPECT_EQ(Text(shown, "Calendar/MonthBar/textMonth"), "January");
    EXPECT_EQ(Text(shown, Cell(15) + "mSelected/mSelectext"), "15") << "today is selected";
    // 1 and 14 are the two ends of the open days before today. Looking at both mOpen and mLock
    // catches a cell that shows the two states at once.
    for (int day : {1, 14}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(Text(shown, Cell(day) + "mOpen/mText"), std::to_string(day));
        EXPECT_EQ(Text(shown, Cell(day) + "mLock/mLockText"), "<hidden>");
    }
    // The two ends of the locked range, tomorrow and the last of the month, with the expectations
    // swapped.
    for (int day : {16, 31}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(Text(shown, Cell(day) + "mLock/mLockText"), std::to_string(day));
        EXPECT_EQ(Text(shown, Cell(day) + "mOpen/mText"), "<hidden>");
    }
    EXPECT_EQ(Text(shown, "Calendar/parentOfDay/Cell4/mDay/mOpen/mText"), "<hidden>") << "before the 1st";
    EXPECT_EQ(Text(shown, "Side/MonthCount/textOneMonthDay"), "31");
    EXPECT_EQ(Text(shown, "Side/MonthCount/textOneMonthCount"), "0");
    EXPECT_EQ(Text(shown, "Side/mPlayButton/textPlayButton"), "PLAY");
    EXPECT_EQ(Text(shown, "Side/mUnSolved/Label"), "Not solved yet");
}

// The click goes to the cell itself, Cell24 for day 20, and the run still has to end with 0: a
// locked cell takes the press without effect, whereas a hidden button makes the run fail, as the
// paging test shows.
TEST_F(DailyCalendarE2E, ALockedDayCannotBeChosen) {
    ASSERT_EQ(session.Run({kLoaded, kOpen, "wait 1",
                           "click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Calendar/parentOfDay/Cell" +
                               std::to_string(kFirstCell + 20),
                           "dump after"}),
              0);
    const auto after = session.Dump("after");
    EXPECT_EQ(Text(after, Cell(15) + "mSelected/mSelectext"), "15") << "the selection stays on today";
    EXPECT_EQ(Text(after, Cell(20) + "mSelected/mSelectext"), "<hidden>");
}

TEST_F(DailyCalendarE2E, APastDayIsPlayedInDailyModeWonAndCelebratedOnce) {
    // Day 3 sits in Cell7.
    const std::string cell3 = "click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Calendar/parentOfDay/Cell" +
                              std::to_string(kFirstCell + 3);
    // "chosen" is dumped between the two clicks, because pressing play closes the calendar and its
    // selection can no longer be read.
    ASSERT_EQ(session.Run({kLoaded, kOpen, "wait 1", cell3, "dump chosen", kPlay, "wait 3", "dump playing"}),
              0);
    EXPECT_TRUE(session.LogContains("play month 1 day 3"));
    EXPECT_EQ(Text(session.Dump("chosen"), Cell(3) + "mSelected/mSelectext"), "3");
    const auto playing = session.Dump("playing");
    EXPECT_FALSE(HasDialog(playing, "UITipDaily"));
    EXPECT_EQ(playing["gameType"], 1) << "a daily game";
    // The 3rd of January's deal: the daily list's entry for day of year 3.
    EXPECT_TRUE(session.LogContains("[Level] Daily: index: 33 ,"));
    EXPECT_EQ(playing["texts"]["UIControl/Canvas/UIGame/TopBar/ModeName/textModeName"], "DAILY");

    // The next start: the daily game one auto-complete from its end, as if played that far.
    SavedGame nearlyWon;
    // Each suit has ace to queen on its foundation, piles 7 to 10, and its king alone on one of
    // the columns 0 to 3. That is 48 + 4 = 52 cards, so four moves are left and the stock is
    // empty.
    for (int suit = 1; suit <= 4; ++suit) {
        std::vector<int> foundation;
        for (int rank = 1; rank <= 12; ++rank) foundation.push_back(CardId(suit, rank));
        nearlyWon.Put(6 + suit, foundation);
        nearlyWon.Put(suit - 1, {CardId(suit, 13)});
    }
    nearlyWon.StoreIn(session);
    // 1 is the gameType the daily game reported above. The win has to count for the day chosen in
    // the first run, so the stored table must come back as a daily game.
    session.SetPref("GameData_Type", "1");
    const std::string done = "click UIControl/CanvasFloat/UITipWin/Fit/mBox/animNewGame/mBtnPlay";
    // The waits carry the test. 1.2 seconds after the win window's button the celebration is still
    // running, which is when the back key must not close the calendar; three more seconds let it
    // finish. Closing and reopening the calendar, then waiting four seconds, leaves room for a
    // second celebration that must not come.
    ASSERT_EQ(session.Run({"wait 2", "click UIControl/Canvas/UIGame/BtnAutoPlay", "wait 7", "dump won", done,
                           "wait 1.2", "key back", "dump celebrating", "wait 3", "dump celebrated", kClose,
                           "wait 1", kOpen, "wait 4", "dump again", PrefsLine()}),
              0);
    EXPECT_EQ(session.Dump(
                  "won")["texts"]["UIControl/CanvasFloat/UITipWin/Fit/mBox/animNewGame/mBtnPlay/textDoneBtn"],
              "DONE");
    const auto celebrating = session.Dump("celebrating");
    EXPECT_TRUE(HasDialog(celebrating, "UITipDaily")) << "the back key waits for the celebration";
    EXPECT_FALSE(HasDialog(celebrating, "UITipWin"));
    const auto celebrated = session.Dump("celebrated");
    EXPECT_EQ(Text(celebrated, Cell(3) + "mSelected/mSelectext"), "3") << "the won day is selected";
    EXPECT_EQ(Text(celebrated, "Side/mPlayButton/textPlayButton"), "REPLAY");
    EXPECT_EQ(Text(celebrated, "Side/mSolved/Label"), "Solved");
    EXPECT_EQ(Text(celebrated, "Side/MonthCount/textOneMonthCount"), "1");
    EXPECT_EQ(Text(celebrated, "Side/AllRow/textAllCount"), "1");
    EXPECT_EQ(session.LogCount("UITipDaily celebrates day 3"), 1) << "the next show plays it no more";
    EXPECT_TRUE(HasDialog(session.Dump("again"), "UITipDaily"));

    const auto daily = Stored("DataGameDailySave");
    ASSERT_TRUE(daily.is_object());
    // January is the last entry of monthList, the months being stored oldest first. dayList counts
    // from zero, so [2] is the 3rd and [3] the 4th.
    const auto& january = daily["monthList"].back();
    EXPECT_EQ(january["month"], 1);
    EXPECT_EQ(january["dayList"][2]["dayState"], 2);
    EXPECT_EQ(january["dayList"][2]["metalState"], 3);
    EXPECT_EQ(january["dayList"][3]["dayState"], 1) << "only the won day is finished";
}

TEST_F(DailyCalendarE2E, PagingStopsAtTheFirstAndTheLastMonth) {
    // The calendar opens on January, the last month, so two presses back reach November, the
    // first, and two forward return. Each page gets 0.2 seconds before the next press or dump.
    ASSERT_EQ(
        session.Run({kLoaded, kOpen, "wait 1", kPreview, "wait 0.2", "dump december", kPreview, "wait 0.2",
                     "dump november", kNext, "wait 0.2", kNext, "wait 0.2", "dump january"}),
        0);
    EXPECT_EQ(Text(session.Dump("december"), "Calendar/MonthBar/textMonth"), "December");
    const auto november = session.Dump("november");
    EXPECT_EQ(Text(november, "Calendar/MonthBar/textMonth"), "November");
    EXPECT_EQ(Text(november, "Side/MonthCount/textOneMonthDay"), "30");
    EXPECT_EQ(Text(session.Dump("january"), "Calendar/MonthBar/textMonth"), "January");

    // No month before the first nor after the last: the buttons are gone, a press is refused.
    EXPECT_EQ(WEXITSTATUS(session.Run(
                  {kLoaded, kOpen, "wait 1", kPreview, "wait 0.2", kPreview, "wait 0.2", kPreview})),
              2);
    EXPECT_TRUE(session.LogContains(
        "(hidden: UIControl/CanvasFloat/UITipDaily/Fit/Panel/Calendar/MonthBar/mButtonPreview)"));
    // January is already the last month, so the very first press forward is refused.
    EXPECT_EQ(WEXITSTATUS(session.Run({kLoaded, kOpen, "wait 1", kNext})), 2);
    EXPECT_TRUE(session.LogContains(
        "(hidden: UIControl/CanvasFloat/UITipDaily/Fit/Panel/Calendar/MonthBar/mButtonNext)"));
}

TEST_F(DailyCalendarE2E, AStoredMonthThatCannotBeRightShowsWhatItsIdSaysAndLogsWhatWasIgnored) {
    // January 2027 by its id, but month 13, a first weekday 9 and 35 days stored.
    std::string days;
    // The stored day numbers run from 41 to 75, so none of them can pass for a real day: the 1 and
    // the 31 expected below have to be worked out from the month's id.
    for (int d = 1; d <= 35; ++d)
        days += std::string(d > 1 ? "," : "") +
                R"({"dayState":1,"metalState":0,"bestScore":0,"year":2027,"month":13,"day":)" +
                std::to_string(d + 40) + "}";
    session.SetPref("DataGameDailySave",
                    R"({"monthList":[{"dayList":[)" + days +
                        R"(],"firstDayOfWeek":9,"weekCountOfMonth":5,"monthId":325,"month":13,)"
                        R"("hasGetReward":false}],"selectYear":0,"selectMonth":0,"selectDay":0})");
    ASSERT_EQ(session.Run({kLoaded, kOpen, "wait 1", "dump shown"}), 0);
    const auto shown = session.Dump("shown");
    EXPECT_EQ(Text(shown, "Calendar/MonthBar/textMonth"), "January");
    EXPECT_EQ(Text(shown, Cell(1) + "mOpen/mText"), "1") << "the 1st on its Friday";
    EXPECT_EQ(Text(shown, Cell(31) + "mOpen/mText"), "31");
    // Cell36 is 4 + 32, the place of the first of the four surplus stored days.
    EXPECT_EQ(Text(shown, "Calendar/parentOfDay/Cell36/mDay/mOpen/mText"), "<hidden>") << "no 32nd day";
    EXPECT_EQ(Text(shown, "Side/MonthCount/textOneMonthDay"), "31");
    EXPECT_TRUE(session.LogContains("UITipDaily: ignored month 13"));
    EXPECT_TRUE(session.LogContains("UITipDaily: ignored first weekday 9"));
    EXPECT_TRUE(session.LogContains("UITipDaily: ignored days beyond 31 (35 stored)"));
}

// The guide's button closes the guide alone. Both names are checked at the end, so closing the
// calendar along with it would fail.
TEST_F(DailyCalendarE2E, TheGuideOpensOverTheCalendarAndClosesBackToIt) {
    ASSERT_EQ(session.Run({kLoaded, kOpen, "wait 1",
                           "click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Header/BtnShowDailyGuide",
                           "wait 0.5", "dump guide", "click UIControl/CanvasFloat/UITipDailyGuide/Box/BtnOk",
                           "wait 0.5", "dump back"}),
              0);
    const auto guide = session.Dump("guide");
    EXPECT_TRUE(HasDialog(guide, "UITipDailyGuide"));
    EXPECT_EQ(guide["texts"]["UIControl/CanvasFloat/UITipDailyGuide/Box/Ribbon/Title"], "How it works");
    const auto back = session.Dump("back");
    EXPECT_FALSE(HasDialog(back, "UITipDailyGuide"));
    EXPECT_TRUE(HasDialog(back, "UITipDaily"));
}

// Three runs over one data directory: the first launch on the 15th, the first on the 16th and a
// second on the 16th. What the earlier runs stored decides whether the gift appears.
TEST_F(DailyCalendarE2E, TheFirstLaunchOfTheNextDayOpensTheDailyGiftOverTheGameOnceLoadingEnds) {
    ASSERT_EQ(session.Run({kLoaded, "dump first"}), 0);
    EXPECT_FALSE(HasDialog(session.Dump("first"), "UITipDailyGift")) << "not over the very first game";
    session.SetNow("2027-01-16T09:00:00");
    // Five frames after the start the game is still loading, so "loading" catches a pop-up that
    // comes too early and "loaded" one that does not come at all.
    ASSERT_EQ(
        session.Run({"frames 5", "dump loading", kLoaded, "dump loaded",
                     "click UIControl/CanvasFloat/UITipDailyGift/Box/BtnPlay", "wait 1", "dump closed"}),
        0);
    EXPECT_FALSE(HasDialog(session.Dump("loading"), "UITipDailyGift")) << "never over the loading screen";
    const auto loaded = session.Dump("loaded");
    EXPECT_TRUE(HasDialog(loaded, "UITipDailyGift"));
    EXPECT_EQ(loaded["texts"]["UIControl/CanvasFloat/UITipDailyGift/Box/Title"],
              "A new day, a new challenge!");
    EXPECT_FALSE(HasDialog(session.Dump("closed"), "UITipDailyGift"));
    // The same day again: no pop-up.
    ASSERT_EQ(session.Run({kLoaded, "dump again"}), 0);
    EXPECT_FALSE(HasDialog(session.Dump("again"), "UITipDailyGift"));
}

}  // namespace
}  // namespace e2e
