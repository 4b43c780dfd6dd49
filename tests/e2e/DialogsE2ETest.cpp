// The game menu, options, language, statistics and no-more-moves pop-ups end to end: the built game,
// headless, driven through the harness as a player would tap them.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/SavedGame.h"
#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

constexpr const char* kLoaded = "wait 2.5";  // loading plus the first deal
constexpr const char* kRestored = "wait 2";  // loading plus a restored game
constexpr const char* kShown = "wait 0.6";   // a pop-up's show or close
// The log line of the click sound. Counting it is how these tests tell a player's press from a
// switch that the program sets while a window opens.
constexpr const char* kClick = "PlayAudio se_btnclick";
constexpr const char* kNotice = "draw-mode notice shown";

// These strings are built at start-up from top to bottom, and the click lines further down are put
// together from them, so the paths have to stay above the lines that use them.
const std::string kBar = "UIControl/Canvas/UIGame/BottomBar/";
const std::string kOptions = "UIControl/CanvasFloat/UITipOption/Fit/Panel/";
const std::string kMenu = "UIControl/CanvasFloat/UITipGame/Fit/Panel/";
const std::string kLanguages = "UIControl/CanvasFloat/UITipLanguage/Fit/Panel/scrollList/listRect/";
const std::string kStatistics = "UIControl/CanvasFloat/UITipStatistics/Fit/Panel/";
const std::string kOffer = "UIControl/CanvasFloat/UITipNoMoreMoveVideoGet/Fit/Panel/";

std::string Click(const std::string& path) {
    return "click " + path;
}

const std::string kOpenOptions = Click(kBar + "BtnOption");
const std::string kOpenMenu = Click(kBar + "BtnShowTipGame");
const std::string kToggleSound = Click(kOptions + "RowToggleSound/ToggleSound");
const std::string kToggleCardNum = Click(kOptions + "RowToggleCardNum/ToggleCardNum");
// The node names are spelled like this in the interface; a path with the spelling put right would
// not find the switch.
const std::string kToggleHand = Click(kOptions + "RowToggleHandTpye/ToggleHandTpye");
const std::string kCloseOptions = Click(kOptions + "Header/BtnClose");

// Each test has a fresh data directory. To check what outlives the program, a test builds a second
// session called `again` over the same directory. No test here sets the clock, so they run on the
// session's own date, 2 March 2026, which the calendar part of the replay test relies on.
class DialogsE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};

    // Reads the record that PrefsLine() wrote out, so the script must contain that command. With
    // nothing stored yet it gives an empty object; a test that may meet this case reads with
    // value() and a default instead of indexing.
    nlohmann::json Statistics() {
        const auto prefs = session.Dump("prefs");
        return nlohmann::json::parse(prefs.value("DataStatistics", std::string("{}")), nullptr, false);
    }
    std::string PrefsLine() const { return "prefs " + session.File("prefs.json").string(); }
};

// The text of the one node whose path ends with `suffix`, or "(none)".
std::string TextEnding(const nlohmann::json& dump, const std::string& suffix) {
    // The length is compared first, because the subtraction would wrap round for a path shorter
    // than the suffix. Starting the suffix with a slash pins the whole node name: "/AllGamePlayed"
    // cannot match a longer name that merely ends the same way. If several paths end alike, the
    // first one is taken.
    for (const auto& [path, text] : dump["texts"].items())
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return text.get<std::string>();
    return "(none)";
}

// Whole names are compared, so an open UITipStatisticsSure does not count as UITipStatistics.
bool IsOpen(const nlohmann::json& dump, const std::string& dialog) {
    for (const auto& name : dump["dialogs"])
        if (name == dialog) return true;
    return false;
}

TEST_F(DialogsE2E, OptionsOnAFreshInstallOpenSilentlyAndOnlyTheSwitchFromSoundOnClicks) {
    ASSERT_EQ(session.Run({kLoaded, kOpenOptions, kShown, "dump open", kToggleSound, "frames 2", "dump off"}),
              0);
    EXPECT_TRUE(IsOpen(session.Dump("open"), "UITipOption"));
    // The options button clicks; setting the five toggles from the settings does not.
    EXPECT_EQ(session.LogCount(kClick), 2) << "the button, then sound switched off while it was on";
    // The switches open in the defaults' places: nothing is stored again, no reminder is switched.
    EXPECT_FALSE(session.LogContains("SetNotificationsEnabled"));

    // A second start over the same directory: the sound switched off above has to come back from
    // the stored settings. This run presses the same switch and so turns the sound on again.
    SolitaireSession again{GameBinary(), dir.path() / "data"};
    ASSERT_EQ(again.Run({kRestored, kOpenOptions, kShown, kToggleSound, "frames 2", "dump on"}), 0);
    EXPECT_EQ(again.LogCount(kClick), 0) << "sound off: neither the button nor switching sound on clicks";
    EXPECT_TRUE(again.LogContains("ToggleSound is True"));
}

// Settings unlike the template's switches: opening sets each switch once, silently, and stores the
// same values again; the left-handed table stays mirrored and the draw-one game in play gets no notice.
TEST_F(DialogsE2E, OptionsOverStoredSettingsUnlikeTheTemplateOpenSilentlyAndKeepThem) {
    ASSERT_EQ(session.Run({kLoaded, "quit"}), 0) << "a draw-one game in play";
    SolitaireSession again{GameBinary(), dir.path() / "data"};
    // cardnum false asks for three cards while the game in play draws one. That is the pair that
    // brings up the notice when the player creates it by hand, so this test shows that merely
    // opening the window does not count as a change.
    const std::string stored = R"({"sound":true,"music":true,"cardnum":false,"handtype":true})";
    again.SetPref("DataSettingSave", stored);
    // "before" is dumped ahead of the options window and "after" once it is open, so the two stock
    // positions below show whether setting the switches moved the table.
    ASSERT_EQ(again.Run({kRestored, "dump before", kOpenOptions, kShown, "dump after",
                         "prefs " + again.File("prefs.json").string()}),
              0);
    EXPECT_EQ(again.LogCount(kClick), 1) << "only the options button";
    EXPECT_EQ(again.LogCount(kNotice), 0);
    for (const char* line : {"ToggleMusic is True", "ToggleCardNum is False", "ToggleHandType is True"})
        EXPECT_EQ(again.LogCount(line), 1) << line;
    const auto settings =
        nlohmann::json::parse(again.Dump("prefs").value("DataSettingSave", "{}"), nullptr, false);
    EXPECT_EQ(settings["music"], true);
    EXPECT_EQ(settings["cardnum"], false);
    EXPECT_EQ(settings["handtype"], true);
    const auto before = again.Dump("before"), after = again.Dump("after");
    // diffculty is the number of cards drawn at a time, 1 or 3.
    EXPECT_EQ(after["diffculty"], 1) << "the game in play still draws one";
    // The table is centred on x = 0, so a negative x is the left side, where a left-handed player
    // has the stock.
    const float stockX = after["piles"][std::size_t(SavedGame::kStock)]["x"];
    EXPECT_LT(stockX, 0) << "the stock stays on the left";
    EXPECT_FLOAT_EQ(stockX, float(before["piles"][std::size_t(SavedGame::kStock)]["x"]));
}

TEST_F(DialogsE2E, DrawThreeDuringADrawOneGameShowsTheNoticeOnceAndTheNextGameDrawsThree) {
    // The switch is pressed three times and so ends on draw three: one to three, three to one, one
    // to three. An even number of presses would leave the next game drawing one.
    ASSERT_EQ(
        session.Run({kLoaded, "dump first", kOpenOptions, kShown, kToggleCardNum, "wait 0.3", "dump notice",
                     kToggleCardNum, "wait 0.3", kToggleCardNum, kCloseOptions, kShown, "dump closed",
                     kOpenMenu, kShown, Click(kMenu + "BtnPlay"), kLoaded, "dump next", PrefsLine()}),
        0);
    EXPECT_EQ(session.Dump("first")["diffculty"], 1);
    EXPECT_EQ(TextEnding(session.Dump("notice"), "/mCardNumText/textCardNum"),
              "Takes effect in the next game");
    // Away from the game's count, back to it (no notice), away again.
    EXPECT_EQ(session.LogCount(kNotice), 2);
    const auto closed = session.Dump("closed");
    EXPECT_EQ(closed["diffculty"], 1) << "the game in play keeps drawing one";
    const auto next = session.Dump("next");
    EXPECT_EQ(next["diffculty"], 3);
    EXPECT_EQ(next["state"], 2);
    EXPECT_EQ(next["step"], 0) << "a fresh deal";

    // Mode1 is draw one and Mode2 draw three. A game is counted when it is won or left, so the
    // draw-three game just dealt does not appear yet.
    const auto statistics = Statistics();
    EXPECT_EQ(statistics["Mode1playtimes"], 1) << "the left draw-one game counts as lost";
    EXPECT_EQ(statistics["Mode1wintimes"], 0);
    EXPECT_EQ(statistics["Allplaytimes"], 1);
    EXPECT_EQ(statistics["Mode2playtimes"], 0);
}

TEST_F(DialogsE2E, TheMenuWithoutAGameInPlayRecordsNoLossAndReplayIsDisabled) {
    // No first deal: the table waits for a game.
    session.SetPref("Pres_IsFirstStartGame", "0");
    // A refused click makes the whole run fail, so the expected status is anything but 0 and the
    // log tells which button was the reason.
    EXPECT_NE(session.Run({kLoaded, kOpenMenu, kShown, "dump menu", Click(kMenu + "btnReplay")}), 0)
        << "the replay button refuses the click";
    EXPECT_TRUE(session.LogContains("btnReplay cannot be clicked now"));
    // The same menu button as in the test above, but with no game to leave behind, so starting one
    // must not add a played game.
    ASSERT_EQ(session.Run(
                  {kLoaded, kOpenMenu, kShown, Click(kMenu + "BtnPlay"), kLoaded, "dump dealt", PrefsLine()}),
              0);
    EXPECT_EQ(session.Dump("dealt")["state"], 2);
    EXPECT_EQ(Statistics().value("Allplaytimes", 0), 0);
}

// Each pile's card ids, bottom to top, with the face-up ones marked.
std::vector<std::vector<std::pair<int, bool>>> Deal(const nlohmann::json& dump) {
    std::vector<std::vector<std::pair<int, bool>>> piles;
    for (const auto& pile : dump["piles"]) {
        // Piles and cards keep the dump's order, so two equal results mean the same cards in the
        // same places, facing the same way.
        auto& cards = piles.emplace_back();
        for (const auto& card : pile["cards"]) cards.emplace_back(card["id"], card["up"]);
    }
    return piles;
}

bool Has(const nlohmann::json& list, const std::string& entry) {
    for (const auto& item : list)
        if (item == entry) return true;
    return false;
}

TEST_F(DialogsE2E, TheMenuInAGameReplaysTheDealOpensTheCalendarAndBadgesTodayUntilItIsFinished) {
    const std::string badge = kMenu + "BtnDaily/mDailyTip/textDailyTipNum";
    // The stock is tapped before the replay so that the table differs from the deal. Otherwise
    // step 0 and equal piles would also be seen if the replay button did nothing.
    ASSERT_EQ(
        session.Run({kLoaded, "dump dealt", "tap-pile " + std::to_string(SavedGame::kStock), kShown,
                     kOpenMenu, kShown, "dump menu", Click(kMenu + "btnReplay"), kLoaded, "dump replayed",
                     kOpenMenu, kShown, Click(kMenu + "BtnDaily"), kShown, "dump daily", PrefsLine()}),
        0);
    const auto dealt = session.Dump("dealt"), menu = session.Dump("menu"),
               replayed = session.Dump("replayed");
    EXPECT_TRUE(Has(menu["buttons"], kMenu + "btnReplay")) << "a game is in play";
    EXPECT_TRUE(menu["texts"].contains(badge)) << "today's challenge is not played yet";
    EXPECT_EQ(menu["texts"].value(kMenu + "btnReplay/Label", ""), "Replay") << "in the others' case";
    EXPECT_EQ(replayed["levelCode"], dealt["levelCode"]);
    EXPECT_EQ(replayed["step"], 0);
    EXPECT_EQ(Deal(replayed), Deal(dealt)) << "the same cards in the same places";
    EXPECT_EQ(Statistics().value("Allplaytimes", 0), 0) << "a replay is no lost game";
    const auto daily = session.Dump("daily");
    EXPECT_TRUE(IsOpen(daily, "UITipDaily"));
    EXPECT_FALSE(IsOpen(daily, "UITipGame"));

    // Today finished: no badge.
    auto calendar = nlohmann::json::parse(session.Dump("prefs").value("DataGameDailySave", std::string("{}")),
                                          nullptr, false);
    int finished = 0;
    // Takes the calendar the game itself stored and changes one thing, the state of 2 March 2026,
    // to 2 for finished. The loops go by reference because the change has to land in `calendar`,
    // which is stored again below.
    for (auto& month : calendar["monthList"])
        for (auto& day : month["dayList"])
            if (day["year"] == 2026 && day["month"] == 3 && day["day"] == 2) {
                day["dayState"] = 2;
                ++finished;
            }
    // Tells a calendar without today, or with today twice, from a badge that stays when it should
    // go.
    ASSERT_EQ(finished, 1) << "today is in the calendar";
    SolitaireSession again{GameBinary(), dir.path() / "data"};
    again.SetPref("DataGameDailySave", calendar.dump());
    ASSERT_EQ(again.Run({kRestored, kOpenMenu, kShown, "dump menu"}), 0);
    EXPECT_FALSE(again.Dump("menu")["texts"].contains(badge));
}

TEST_F(DialogsE2E, TheLanguageListOpensSilentlyAndClicksOnlyForThePlayersChoice) {
    ASSERT_EQ(session.Run({kLoaded, kOpenOptions, kShown, Click(kOptions + "ShowLanguage"), kShown,
                           "dump list", Click(kLanguages + "ClickToggleRussian"), "frames 2"}),
              0);
    EXPECT_TRUE(IsOpen(session.Dump("list"), "UITipLanguage"));
    EXPECT_FALSE(IsOpen(session.Dump("list"), "UITipOption")) << "the options closed on the way";
    // Opening the list also sets the switch of the current language; a fourth click in the log
    // would mean that this made a sound.
    EXPECT_EQ(session.LogCount(kClick), 3) << "the options button, the language button, then Russian";
    // Log texts are matched letter for letter, with the double space and the spelling the game
    // writes.
    EXPECT_TRUE(session.LogContains("DataSetting.Instance.GetLanguage ()  Engilsh"));
    EXPECT_TRUE(session.LogContains("DataSetting.Instance.GetLanguage ()  Russian"));
}

TEST_F(DialogsE2E, SwitchingTheHandMirrorsTheTable) {
    ASSERT_EQ(
        session.Run({kLoaded, "dump right", kOpenOptions, kShown, kToggleHand, "wait 0.3", "dump left"}), 0);
    const auto right = session.Dump("right"), left = session.Dump("left");
    // Pile 7 is the first foundation. Mirroring turns x into -x, which a pile at x = 0 would
    // satisfy without moving, so the position before the switch is checked to be other than 0.
    for (int pile : {7, SavedGame::kStock}) {
        const float before = right["piles"][std::size_t(pile)]["x"],
                    after = left["piles"][std::size_t(pile)]["x"];
        EXPECT_NE(before, 0) << "pile " << pile;
        EXPECT_FLOAT_EQ(after, -before) << "pile " << pile;
    }
    EXPECT_LT(float(left["piles"][std::size_t(SavedGame::kStock)]["x"]), 0) << "the stock went to the left";
}

TEST_F(DialogsE2E, EachLanguageRelabelsTheBottomBarAtOnce) {
    struct Case {
        const char* toggle;
        const char* options;
        const char* mode;
    };
    // The order counts: the last entry is the choice that stays stored, and the end of the test
    // expects its label after a restart.
    const std::vector<Case> cases = {{"ClickToggleRussian", "Настройки", "КЛАССИКА"},
                                     {"ClickToggleJapanese", "設定", "クラシック"},
                                     {"ClickToggleChinses", "设置", "经典"}};
    std::vector<std::string> lines = {kLoaded, kOpenOptions, kShown, Click(kOptions + "ShowLanguage"),
                                      kShown};
    // The list stays open between the choices, so one run covers them all. There is no wait
    // between click and dump: the labels have to change at once.
    for (const Case& c : cases) {
        lines.push_back(Click(kLanguages + c.toggle));
        lines.push_back("dump " + std::string(c.toggle));
        // Drawn, so a glyph that no shipped font has is logged.
        lines.push_back("screenshot " + session.File(std::string(c.toggle) + ".png").string());
    }
    ASSERT_EQ(session.Run(lines), 0);
    EXPECT_FALSE(session.LogContains("missing glyph")) << "the language list and the relabelled bar";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        const auto dump = session.Dump(c.toggle);
        EXPECT_EQ(TextEnding(dump, "BottomBar/BtnOption/Label"), c.options);
        EXPECT_EQ(TextEnding(dump, "ModeName/textModeName"), c.mode);
    }
    // The choice is stored: the next start opens in Chinese.
    SolitaireSession again{GameBinary(), dir.path() / "data"};
    ASSERT_EQ(again.Run({kRestored, "dump next"}), 0);
    EXPECT_EQ(TextEnding(again.Dump("next"), "BottomBar/BtnOption/Label"), "设置");
}

// The beginnings of the node names in the three columns; the tests add the row, as in "Mode1" +
// "WinRatio".
constexpr const char* kColumns[] = {"All", "Mode1", "Mode2"};

TEST_F(DialogsE2E, StatisticsOfAFreshInstallReadNoBests) {
    ASSERT_EQ(session.Run({kLoaded, kOpenMenu, kShown, Click(kMenu + "BtnStatistics"), kShown, "dump stats"}),
              0);
    const auto stats = session.Dump("stats");
    EXPECT_TRUE(IsOpen(stats, "UITipStatistics"));
    EXPECT_FALSE(IsOpen(stats, "UITipGame")) << "the menu closed on the way";
    // Counts and ratios start at zero, and the ratio of no games reads 0% rather than the result
    // of a division by zero. Bests have no value before the first win and show dashes.
    for (const std::string column : kColumns) {
        SCOPED_TRACE(column);
        EXPECT_EQ(TextEnding(stats, "/" + column + "GamePlayed"), "0");
        EXPECT_EQ(TextEnding(stats, "/" + column + "GameWon"), "0");
        EXPECT_EQ(TextEnding(stats, "/" + column + "WinRatio"), "0%");
        EXPECT_EQ(TextEnding(stats, "/" + column + "BestMoves"), "---");
        EXPECT_EQ(TextEnding(stats, "/" + column + "BestTime"), "--:--");
        EXPECT_EQ(TextEnding(stats, "/" + column + "BestScore"), "---");
        EXPECT_EQ(TextEnding(stats, "/" + column + "CumulativeScore"), "0");
    }
}

// The analytics events of one provider's journal, names only, in order.
std::vector<std::string> Events(const std::filesystem::path& journal) {
    std::vector<std::string> names;
    std::ifstream in(journal);
    // The journal has one JSON object per line; a line that does not parse to an object is passed
    // over. A journal that cannot be opened gives an empty list, so a test that expects no events
    // should also expect some other event from the same journal.
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object()) names.push_back(event.value("event", std::string()));
    }
    return names;
}

// Ace to 9 of each suit home, King-Queen-Jack face up on the first four columns, the ten of spades on
// the waste and the other tens in the stock: auto-complete wins it in draw three.
SavedGame NearlyWonDrawThree() {
    SavedGame game;
    // Draw three makes the win count in the Mode2 column.
    game.SetDrawCount(3);
    for (int suit = 1; suit <= 4; ++suit) {
        std::vector<int> foundation;
        for (int rank = 1; rank <= 9; ++rank) foundation.push_back(CardId(suit, rank));
        game.Put(6 + suit, foundation);
        // The jack is pushed last and lies on top. Once the suit's ten is home, jack, queen and
        // king can follow in that order and empty the column.
        game.Put(suit - 1, {CardId(suit, 13), CardId(suit, 12), CardId(suit, 11)});
    }
    // Pile 11 is the waste, and piles 4 and 5 are the next two columns. With one ten in the stock,
    // the tens lie in three kinds of places that auto-complete has to draw from. The cards add up
    // to 36 + 12 + 4 = 52.
    game.Put(11, {CardId(1, 10)});
    game.Put(4, {CardId(2, 10)});
    game.Put(5, {CardId(3, 10)});
    game.Put(SavedGame::kStock, {CardId(4, 10)});
    return game;
}

TEST_F(DialogsE2E, ADrawThreeWinCountsInItsColumnAndAllAndTheResetClearsThem) {
    NearlyWonDrawThree().StoreIn(session);
    // The reset takes two presses: the first opens a window that asks again, and the button there
    // clears the record. "sure" is dumped in between to show that the question came up.
    ASSERT_EQ(session.Run({kRestored, Click("UIControl/Canvas/UIGame/BtnAutoPlay"), "wait 4", "dump won",
                           kOpenMenu, kShown, Click(kMenu + "BtnStatistics"), kShown, "dump stats",
                           Click(kStatistics + "BtnReset"), kShown, "dump sure",
                           Click("UIControl/CanvasFloat/UITipStatisticsSure/Fit/Panel/BtnReset"), kShown,
                           "dump reset"}),
              0);
    // An assertion, because without the win the columns checked below would say nothing about how
    // wins are counted.
    ASSERT_TRUE(session.Dump("won")["isWin"]);
    const auto stats = session.Dump("stats");
    for (const std::string column : {"All", "Mode2"}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(TextEnding(stats, "/" + column + "GamePlayed"), "1");
        EXPECT_EQ(TextEnding(stats, "/" + column + "GameWon"), "1");
        EXPECT_EQ(TextEnding(stats, "/" + column + "WinStreak"), "1");
        EXPECT_EQ(TextEnding(stats, "/" + column + "WinRatio"), "100%");
        // Moves, time and score depend on how the auto-complete ran, so the test asks only that a
        // best is shown, not which one.
        EXPECT_NE(TextEnding(stats, "/" + column + "BestMoves"), "---");
        EXPECT_NE(TextEnding(stats, "/" + column + "BestTime"), "--:--");
        EXPECT_NE(TextEnding(stats, "/" + column + "BestScore"), "---");
    }
    EXPECT_EQ(TextEnding(stats, "/Mode1GamePlayed"), "0") << "draw one is untouched";
    EXPECT_EQ(TextEnding(stats, "/Mode1BestTime"), "--:--");
    EXPECT_TRUE(IsOpen(session.Dump("sure"), "UITipStatisticsSure"));

    const auto reset = session.Dump("reset");
    EXPECT_FALSE(IsOpen(reset, "UITipStatisticsSure"));
    EXPECT_TRUE(IsOpen(reset, "UITipStatistics")) << "the statistics stay open, refreshed";
    EXPECT_EQ(TextEnding(reset, "/AllGamePlayed"), "0");
    EXPECT_EQ(TextEnding(reset, "/Mode2GameWon"), "0");
    EXPECT_EQ(TextEnding(reset, "/Mode2BestTime"), "--:--");
    EXPECT_EQ(TextEnding(reset, "/AllWinRatio"), "0%");
}

// Only a game left in play is a lost game: after a win the menu's new game reports no loss.
TEST_F(DialogsE2E, ANewGameFromTheMenuAfterAWinReportsNoLostGame) {
    NearlyWonDrawThree().StoreIn(session);
    // The same way to a new game as in the draw-three switch test, where the game left behind
    // counts as lost. Here the win comes first and its window is closed before the menu opens.
    ASSERT_EQ(session.Run({kRestored, Click("UIControl/Canvas/UIGame/BtnAutoPlay"), "wait 4",
                           Click("UIControl/CanvasFloat/UITipWin/Fit/mBox/BtnClose"), "wait 1", kOpenMenu,
                           kShown, Click(kMenu + "BtnPlay"), kLoaded, "dump next", PrefsLine()}),
              0)
        << session.Log();
    EXPECT_EQ(session.Dump("next")["state"], 2) << "the new game is dealt";
    std::vector<std::string> firstGame;
    // Both prefixes are kept, so a loss reported for the first game or for the second would show
    // up as an extra entry in the list.
    for (const auto& name : Events(dir.path() / "data" / "analytics" / "gameanalytics.jsonl"))
        if (name.starts_with("FirstGame:") || name.starts_with("SecondGame:")) firstGame.push_back(name);
    EXPECT_EQ(firstGame, std::vector<std::string>{"FirstGame:win"});
    const auto statistics = Statistics();
    EXPECT_EQ(statistics["playtimes"], 1);
    EXPECT_EQ(statistics["Allplaytimes"], 1);
    EXPECT_EQ(statistics["Allwintimes"], 1);
}

TEST_F(DialogsE2E, DamagedStatisticsShowSaneTextAndAreLogged) {
    // The record is valid JSON and its fields are numbers, but each value lies outside its range:
    // negative counts, a ratio of 7.5 where 1 is 100%, a time of 3600 and 1500 moves.
    session.SetPref("DataStatistics",
                    R"({"Allplaytimes":-5,"Allwintimes":-1,"Allwinratio":7.5,"Allbesttimes":99999,)"
                    R"("Allbestmoves":-3,"Mode1winratio":-0.5,"Mode1besttimes":-20,"Mode2bestscore":-40,)"
                    R"("Mode2cumulativescore":-7,"Mode2besttimes":3600,"Mode2bestmoves":1500})");
    ASSERT_EQ(session.Run({kLoaded, kOpenMenu, kShown, Click(kMenu + "BtnStatistics"), kShown, "dump stats"}),
              0);
    const auto stats = session.Dump("stats");
    struct Expect {
        const char* text;
        const char* shown;
    };
    // A value is corrected according to its kind. Counts below zero read 0, a ratio goes to its
    // nearest end (7.5 to 100%, -0.5 to 0%), and a best out of range counts as no best and shows
    // dashes. The names are those of the nodes on screen, which the log uses too, not the keys of
    // the stored record.
    for (const Expect& e :
         {Expect{"AllGamePlayed", "0"}, Expect{"AllGameWon", "0"}, Expect{"AllWinRatio", "100%"},
          Expect{"AllBestTime", "--:--"}, Expect{"AllBestMoves", "---"}, Expect{"Mode1WinRatio", "0%"},
          Expect{"Mode1BestTime", "--:--"}, Expect{"Mode2BestScore", "---"},
          Expect{"Mode2CumulativeScore", "0"}, Expect{"Mode2BestTime", "--:--"},
          Expect{"Mode2BestMoves", "---"}}) {
        EXPECT_EQ(TextEnding(stats, std::string("/") + e.text), e.shown) << e.text;
        EXPECT_TRUE(session.LogContains(std::string("stored ") + e.text + " out of range")) << e.text;
    }
    // Goes over every text on screen, including the fields the list above does not name.
    for (const auto& [path, text] : stats["texts"].items()) {
        const std::string t = text;
        EXPECT_EQ(t.find("nan"), std::string::npos) << path;
        EXPECT_EQ(t.find("inf"), std::string::npos) << path;
        // A minus sign counts only with a digit right after it, so "-5" is caught while "---" and
        // "--:--" pass. The cast is needed because isdigit is undefined for negative char values,
        // which the bytes of non-ASCII text can have.
        const bool negative = t.size() > 1 && t[0] == '-' && std::isdigit(static_cast<unsigned char>(t[1]));
        EXPECT_FALSE(negative) << path << " shows a negative number: " << t;
    }
}

// Text in place of a number is treated differently from a number out of range: reading the record
// fails at that field, and the window shows the figures of a fresh install.
TEST_F(DialogsE2E, NotNumbersInTheStatisticsRecordShowFreshStatistics) {
    session.SetPref("DataStatistics", R"({"Allplaytimes":"many","Mode1winratio":"NaN"})");
    ASSERT_EQ(session.Run({kLoaded, kOpenMenu, kShown, Click(kMenu + "BtnStatistics"), kShown, "dump stats"}),
              0);
    const auto stats = session.Dump("stats");
    EXPECT_TRUE(session.LogContains("InitData exception = "));
    // A raw string, because the logged line carries the quotes around the offending value.
    EXPECT_TRUE(session.LogContains(R"(InitData exception = malformed field Allplaytimes: "many")"))
        << "the log says which value was set aside";
    EXPECT_EQ(TextEnding(stats, "/AllGamePlayed"), "0");
    EXPECT_EQ(TextEnding(stats, "/Mode1WinRatio"), "0%");
}

// Piles 7 to 10 are the foundations, one for each suit.
std::size_t FoundationCards(const Table& table) {
    std::size_t total = 0;
    for (int f = 7; f <= 10; ++f) total += table.Count(f);
    return total;
}

TEST_F(DialogsE2E, AStuckTableOffersTheWandAndUseLiftsAHiddenCardHome) {
    StuckTable().StoreIn(session);
    // The hint button finds no move on this table, and that is what opens the offer. The four
    // seconds give the wand time to bring its card home before the table is dumped.
    const int status = session.Run({kRestored, Click(kBar + "BtnHint"), kShown, "dump offer",
                                    Click(kOffer + "useGetButton"), "wait 4", "dump lifted"});
    ASSERT_EQ(status, 0) << session.Log();
    const auto offer = session.Dump("offer");
    EXPECT_TRUE(IsOpen(offer, "UITipNoMoreMoveVideoGet"));
    EXPECT_EQ(FoundationCards(Table{offer}), 0u);
    EXPECT_TRUE(session.LogContains("OnEvent eventName : NoMoreMove:UseMagicWand"));

    const auto lifted = session.Dump("lifted");
    EXPECT_FALSE(IsOpen(lifted, "UITipNoMoreMoveVideoGet"));
    const Table table{lifted};
    ASSERT_EQ(FoundationCards(table), 1u) << "the wand lifted one card home\n" << session.Log();
    // One card is home, but its suit is left open: Top gives a null pointer for an empty
    // foundation, and the one that holds the card must show an ace.
    for (int f = 7; f <= 10; ++f)
        if (const auto* top = table.Top(f)) {
            EXPECT_EQ(Rank((*top)["id"]), 1) << "an Ace goes home first";
        }
}

TEST_F(DialogsE2E, TheOfferWithoutALoadedVideoHasNoVideoAndItsNewGameDealsAgain) {
    StuckTable().StoreIn(session);
    // This session starts without simulated ads, so no video can be ready. The disabled button
    // ends the run with a failure.
    EXPECT_NE(session.Run({kRestored, Click(kBar + "BtnHint"), kShown, Click(kOffer + "videoGetButton")}), 0)
        << "no video is ready, so the video button is disabled";
    EXPECT_TRUE(session.LogContains("videoGetButton cannot be clicked now"));
    // The refused click left the stored game as it was, so the next start restores the same stuck
    // table and the hint brings up the offer again.
    ASSERT_EQ(session.Run({kRestored, Click(kBar + "BtnHint"), kShown, Click(kOffer + "newGameButton"),
                           kLoaded, "dump dealt"}),
              0);
    const auto dealt = session.Dump("dealt");
    EXPECT_FALSE(IsOpen(dealt, "UITipNoMoreMoveVideoGet"));
    EXPECT_EQ(dealt["step"], 0);
    // A fresh deal puts 1 + 2 + ... + 7 = 28 cards on the columns and leaves 52 - 28 = 24 in the
    // stock.
    EXPECT_EQ(Table{dealt}.Count(SavedGame::kStock), 24u) << "a fresh deal";
    EXPECT_TRUE(session.LogContains("ShowSmartInterstitial "));
}

TEST_F(DialogsE2E, TheOffersVideoReportsItsClickAndTheVideosStepsAndEachOtherButtonItsOwnEvent) {
    StuckTable().StoreIn(session);
    // Simulated ads that always have a video to give, after a short delay. The arguments go to the
    // program at its start, so they have to be added before Run.
    session.AddArguments({"--ads-sim", "fill=1,latency=0.2"});
    // The packaged configuration starts the ads after ten seconds; the video then loads.
    ASSERT_EQ(session.Run({"wait 11", "settle", "wait 1", "settle", Click(kBar + "BtnHint"), kShown,
                           Click(kOffer + "videoGetButton"), "frames 2", "settle", "ad watch", "ad close",
                           "wait 4", "dump watched"}),
              0)
        << session.Log();
    EXPECT_FALSE(IsOpen(session.Dump("watched"), "UITipNoMoreMoveVideoGet"));
    // A directory of its own keeps this session's journal apart from that of the watched video, so
    // each list of events below belongs to one way out of the offer.
    SolitaireSession cancelled{GameBinary(), dir.path() / "cancelled"};
    StuckTable().StoreIn(cancelled);
    // The offer is closed once and then opened again to take the new game. If closing it were
    // reported, a second entry would stand before NoMoreMove:NewGame.
    ASSERT_EQ(cancelled.Run({kRestored, Click(kBar + "BtnHint"), kShown, Click(kOffer + "Header/closeButton"),
                             kShown, "dump closed", Click(kBar + "BtnHint"), kShown,
                             Click(kOffer + "newGameButton"), kLoaded}),
              0);
    EXPECT_FALSE(IsOpen(cancelled.Dump("closed"), "UITipNoMoreMoveVideoGet"));

    // Keeps the order of the journal, so the comparison below also proves that Watch was reported
    // before Finished.
    auto sequence = [](const std::vector<std::string>& all, const std::string& prefix) {
        std::vector<std::string> picked;
        for (const auto& name : all)
            if (name.starts_with(prefix)) picked.push_back(name);
        return picked;
    };
    const auto watched = Events(dir.path() / "data" / "analytics" / "gameanalytics.jsonl");
    EXPECT_EQ(sequence(watched, "NoMoreMove:"), std::vector<std::string>{"NoMoreMove:VideoMagicWand"});
    EXPECT_EQ(sequence(watched, "RVMagicWand:"),
              (std::vector<std::string>{"RVMagicWand:Watch", "RVMagicWand:Finished"}));
    const auto other = Events(dir.path() / "cancelled" / "analytics" / "gameanalytics.jsonl");
    EXPECT_EQ(sequence(other, "NoMoreMove:"), std::vector<std::string>{"NoMoreMove:NewGame"})
        << "cancel reports nothing";
    // The list above found NoMoreMove:NewGame in the same journal, so being empty here means that
    // no video event was written, not that the journal was missing.
    EXPECT_TRUE(sequence(other, "RVMagicWand:").empty());
}

TEST_F(DialogsE2E, TheBackKeyOpensTheQuitWindowWhoseExitSendsTheGameToTheBackground) {
    // Cancel is tried first and the back key pressed again, which shows that the window can be
    // opened a second time. Exit does not end the program under the harness: the script goes on
    // and can still dump the table.
    ASSERT_EQ(
        session.Run({kLoaded, "key back", "frames 3", "dump quit",
                     Click("UIControl/CanvasAd/PzQuitWindow/Fit/Panel/Cancel"), "frames 3", "dump cancelled",
                     "key back", "frames 3", Click("UIControl/CanvasAd/PzQuitWindow/Fit/Panel/Exit"),
                     "frames 3", "dump exited"}),
        0);
    EXPECT_TRUE(IsOpen(session.Dump("quit"), "PzQuitWindow"));
    EXPECT_FALSE(IsOpen(session.Dump("cancelled"), "PzQuitWindow"));
    const auto exited = session.Dump("exited");
    EXPECT_FALSE(IsOpen(exited, "PzQuitWindow"));
    EXPECT_EQ(exited["state"], 2) << "the game goes on in the background";
}

TEST_F(DialogsE2E, TheBackKeyClosesAnOpenPopUpInsteadOfOfferingToQuit) {
    // One press of the key must do one thing. Checking both windows catches a press that closes
    // the options and then goes on to open the quit window as well.
    ASSERT_EQ(session.Run({kLoaded, kOpenOptions, kShown, "key back", kShown, "dump after"}), 0);
    const auto after = session.Dump("after");
    EXPECT_FALSE(IsOpen(after, "UITipOption"));
    EXPECT_FALSE(IsOpen(after, "PzQuitWindow"));
}

}  // namespace
}  // namespace e2e
