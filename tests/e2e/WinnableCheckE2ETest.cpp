// The winnable check end to end: the mark in the top bar, the offer that opens on a proven loss with
// its way back, the option in the options dialog, and a player who leaves it off seeing nothing of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/SavedGame.h"
#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

// The first command of each run gives the stored game time to come up before the script reads or
// touches the table.
constexpr const char* kRestored = "wait 2";
constexpr const char* kMark = "UIControl/Canvas/UIGame/TopBar/ModeName/WinnableMark";
constexpr const char* kOffer = "UITipNoMoreMoveVideoGet";
// Serves both as the entry looked for in a dump's "buttons" and as the target of a "click"
// command, so it has to be the full path.
constexpr const char* kRewind = "UIControl/CanvasFloat/UITipNoMoreMoveVideoGet/Fit/Panel/rewindButton";
constexpr const char* kToggle =
    "UIControl/CanvasFloat/UITipOption/Fit/Panel/RowToggleWinnable/ToggleWinnable";
constexpr int kLosingCard = 29;   // the 4 of clubs on the front waste pile
constexpr int kLosingColumn = 3;  // onto the 5 of diamonds

// Compares whole entries, so a name must be spelled exactly as the dump lists it; an empty or null
// list answers false.
bool Has(const nlohmann::json& list, const std::string& name) {
    for (const auto& entry : list)
        if (entry == name) return true;
    return false;
}

// Draw one, still winnable; playing the waste's 4 of clubs onto the 5 of diamonds loses it.
SavedGame OneMoveFromLost() {
    // The piles together hold each id from 0 to 51 once: 32 in the columns, 3 on piles 10 to 12,
    // 15 on pile 13 and 2 in the stock.
    SavedGame game;
    // Each row is one column: the face-down cards, then the face-up ones. The pile number stands
    // in both halves, but only the first is read.
    const std::vector<std::pair<int, std::vector<int>>> downUp[] = {
        {{0, {}}, {0, {25, 37}}},
        {{1, {3}}, {1, {32, 18}}},
        {{2, {35, 23}}, {2, {51}}},
        {{3, {13, 40, 49}}, {3, {45, 31, 43}}},
        {{4, {30}}, {4, {14}}},
        {{5, {0, 20, 33, 28, 16}}, {5, {38, 24, 36, 22}}},
        {{6, {5, 1, 8, 41, 4, 48}}, {6, {10}}},
    };
    for (const auto& column : downUp) {
        // The last id is the top card, so the face-up cards go behind the face-down ones: column 3
        // becomes 13, 40, 49, 45, 31, 43, and the losing card lands on 43.
        std::vector<int> cards = column[0].second;
        cards.insert(cards.end(), column[1].second.begin(), column[1].second.end());
        game.Put(column[0].first, cards);
        game.FaceDown(column[0].second);
    }
    game.Put(10, {39});
    game.Put(11, {29});
    game.Put(12, {15});
    game.Put(13, {2, 44, 27, 6, 21, 19, 12, 34, 9, 7, 46, 17, 47, 42, 50});
    game.Put(SavedGame::kStock, {26, 11});
    return game;
}

class WinnableCheckE2E : public ::testing::Test {
  protected:
    // Declared before the session, whose initializer reads its path; members are built in this
    // order and destroyed in reverse. Each test gets its own pair, so no preference or save
    // carries over.
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
};

TEST_F(WinnableCheckE2E, ALosingMoveOpensTheOfferAndTheWayBackUndoesToTheWinnablePosition) {
    OneMoveFromLost().StoreIn(session);
    // Stored before the launch, because the check is off without it; the other test relies on that
    // default.
    session.SetPref("Setting_WinnableCheck", "1");
    const std::string losing =
        "drag-card " + std::to_string(kLosingCard) + " " + std::to_string(kLosingColumn);
    ASSERT_EQ(session.Run({kRestored, "settle", "frames 2", "dump start", losing, "wait 0.6", "settle",
                           "wait 0.5", "dump lost", std::string("click ") + kRewind, "wait 1", "settle",
                           "frames 2", "dump back"}),
              0)
        << session.Log();

    const auto start = session.Dump("start");
    EXPECT_EQ(start["winnable"], true);
    EXPECT_EQ(start["texts"][kMark], "\u2713");

    const auto lost = session.Dump("lost");
    EXPECT_EQ(lost["winnable"], false);
    EXPECT_EQ(Table{lost}.Top(kLosingColumn)->at("id"), kLosingCard);
    EXPECT_TRUE(Has(lost["dialogs"], kOffer)) << "opened at once, though the stock still has cards";
    EXPECT_TRUE(Has(lost["buttons"], kRewind));
    EXPECT_EQ(lost["texts"][kMark], "\u2717");
    EXPECT_TRUE(session.LogContains("Game_NoMoreMove: proven lost"));

    const auto back = session.Dump("back");
    EXPECT_EQ(back["winnable"], true);
    EXPECT_FALSE(Has(back["dialogs"], kOffer));
    EXPECT_EQ(back["piles"].size(), start["piles"].size());
    for (std::size_t p = 0; p < start["piles"].size(); ++p) {
        // Ids and their order are compared pile by pile; whether a card lies face up is not.
        std::vector<int> before, after;
        for (const auto& card : start["piles"][p]["cards"]) before.push_back(card["id"]);
        for (const auto& card : back["piles"][p]["cards"]) after.push_back(card["id"]);
        EXPECT_EQ(after, before) << "pile " << p;
    }
    // The move and one undo step, each counted.
    EXPECT_EQ(back["step"], start["step"].get<int>() + 2);
    EXPECT_TRUE(session.LogContains("back to the last winnable position: 1 undo steps"));
}

TEST_F(WinnableCheckE2E, LeftOffNothingShowsAndTurningItOnChecksTheTableAtOnce) {
    OneMoveFromLost().StoreIn(session);
    const std::string losing =
        "drag-card " + std::to_string(kLosingCard) + " " + std::to_string(kLosingColumn);
    const std::string prefs = "prefs " + session.File("prefs.json").string();
    ASSERT_EQ(session.Run({kRestored, losing, "wait 0.6", "settle", "wait 0.5", "dump off",
                           "click BottomBar/BtnOption", "wait 0.5", "dump options",
                           std::string("click ") + kToggle, "settle", "frames 2", "dump on", prefs}),
              0)
        << session.Log();

    const auto off = session.Dump("off");
    // The value has three states: null while the check is off, then true or false once it has
    // judged the table.
    EXPECT_TRUE(off["winnable"].is_null());
    EXPECT_FALSE(off["texts"].contains(kMark));
    EXPECT_FALSE(Has(off["dialogs"], kOffer)) << "the stock has cards: the table is not stuck";

    const auto options = session.Dump("options");
    EXPECT_EQ(options["texts"]["UIControl/CanvasFloat/UITipOption/Fit/Panel/RowToggleWinnable/Label"],
              "Winnable check");

    // No card has moved since the "off" dump, so the verdict comes from the toggle alone. The
    // options dialog is still open here, which is why the mark shows the loss and the offer stays
    // away.
    const auto on = session.Dump("on");
    EXPECT_EQ(on["winnable"], false);
    EXPECT_EQ(on["texts"][kMark], "\u2717");
    EXPECT_FALSE(Has(on["dialogs"], kOffer)) << "never over the options dialog";
    const auto stored = session.Dump("prefs");
    EXPECT_EQ(stored["Setting_WinnableCheck"], 1);
    // Searching without the first letter catches the word with either a capital or a small one.
    EXPECT_FALSE(stored["DataSettingSave"].get<std::string>().find("innable") != std::string::npos)
        << "kept out of the settings record";
}

}  // namespace
}  // namespace e2e
