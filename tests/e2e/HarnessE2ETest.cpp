// The harness's table commands end to end: tap-card and drag-card press where the card itself takes the
// pointer, however the piles overlap it; buttons in the dump and click by a path suffix.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/SavedGame.h"
#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

constexpr const char* kRestored = "wait 2";  // loading plus the restore; no deal
constexpr int kStartStep = 40;               // the prepared game's move count

const int kAceOfHearts = CardId(2, 1);
const int kFiveOfClubs = CardId(3, 5);
const int kNineOfDiamonds = CardId(4, 9);
const int kSevenOfClubs = CardId(3, 7);
const int kNineOfHearts = CardId(2, 9);
const int kEightOfSpades = CardId(1, 8);
const int kTenOfSpades = CardId(1, 10);
const int kKingOfDiamonds = CardId(4, 13);

std::string Id(int card) {
    return std::to_string(card);
}

// Draw one, the waste spread over its three piles: the playable Ace of hearts on discard1, the Five of
// clubs on discard2 half under it, the Nine of diamonds wholly under the Seven of clubs on discard3.
// The first column fans the Nine of hearts and the Eight of spades over a face-down King, the second
// holds the Ten of spades; everything else waits in the stock.
SavedGame SpreadWaste() {
    SavedGame game;
    game.SetDrawCount(1);
    game.Put(11, {kAceOfHearts});
    game.Put(12, {kFiveOfClubs});
    game.Put(13, {kNineOfDiamonds, kSevenOfClubs});
    game.Put(0, {kKingOfDiamonds, kNineOfHearts, kEightOfSpades});
    game.FaceDown({kKingOfDiamonds});
    game.Put(1, {kTenOfSpades});
    std::vector<int> stock;
    for (int id = 0; id < 52; ++id)
        if (id != kAceOfHearts && id != kFiveOfClubs && id != kNineOfDiamonds && id != kSevenOfClubs &&
            id != kNineOfHearts && id != kEightOfSpades && id != kTenOfSpades && id != kKingOfDiamonds)
            stock.push_back(id);
    game.Put(SavedGame::kStock, stock);
    return game;
}

std::vector<int> Ids(const Table& table, int pile) {
    std::vector<int> ids;
    for (const auto& card : table.Pile(pile)["cards"]) ids.push_back(card["id"]);
    return ids;
}

class HarnessE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
};

struct Layout {
    const char* name;
    const char* screen;  // a script line turning the device, or empty
    bool leftHand;
};

const Layout kLayouts[] = {
    {"portrait", "", false},
    {"portrait, left hand", "", true},
    {"landscape", "screen 1280x720", false},
    {"landscape, left hand", "screen 1280x720", true},
};

void UseLayout(SolitaireSession& session, const Layout& layout) {
    if (layout.leftHand) session.SetPref("DataSettingSave", R"({"handtype":true})");
}

std::vector<std::string> Script(const Layout& layout, std::vector<std::string> lines) {
    std::vector<std::string> script{kRestored};
    if (*layout.screen) script.insert(script.end(), {layout.screen, "wait 0.5"});
    script.insert(script.end(), lines.begin(), lines.end());
    return script;
}

TEST_F(HarnessE2E, TapCardOnAHalfCoveredWasteCardPressesThatCardNotTheOneOnTop) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        testing_support::TempDir run;
        SolitaireSession game{GameBinary(), run.path() / "data"};
        SpreadWaste().StoreIn(game);
        UseLayout(game, layout);
        ASSERT_EQ(game.Run(Script(layout, {"tap-card " + Id(kFiveOfClubs), "wait 0.6", "dump after"})), 0);
        const auto after = game.Dump("after");
        const Table table{after};
        // The Five cannot move while discard1 holds a card, so the tap plays nothing; a tap that
        // landed on the Ace would have sent it to a foundation.
        EXPECT_EQ(Ids(table, 11), std::vector<int>{kAceOfHearts});
        EXPECT_EQ(Ids(table, 12), std::vector<int>{kFiveOfClubs});
        EXPECT_EQ(after["step"], kStartStep);
        EXPECT_TRUE(game.LogContains("OnPointerDown card: [Card] id = " + Id(kFiveOfClubs) + " "));
    }
}

// In the window the press travels as a mouse event in whole pixels.
TEST_F(HarnessE2E, InTheWindowTapCardPressesTheCardItNames) {
    if (!SolitaireSession::WindowAvailable()) GTEST_SKIP() << "no virtual X display (xvfb-run) here";
    SpreadWaste().StoreIn(session);
    session.InWindow();
    ASSERT_EQ(session.Run({"wait 3", "tap-card " + Id(kFiveOfClubs), "wait 0.6", "dump waste",
                           "tap-card " + Id(kNineOfHearts), "wait 0.8", "dump fanned"}),
              0);
    const auto waste = session.Dump("waste"), fanned = session.Dump("fanned");
    EXPECT_EQ(Ids(Table{waste}, 11), std::vector<int>{kAceOfHearts}) << "the Ace on top stayed";
    EXPECT_EQ(waste["step"], kStartStep);
    EXPECT_EQ(Ids(Table{fanned}, 1), (std::vector<int>{kTenOfSpades, kNineOfHearts, kEightOfSpades}));
    EXPECT_EQ(fanned["step"], kStartStep + 1);
}

TEST_F(HarnessE2E, TapAndDragOfAFannedColumnCardMoveItsRun) {
    struct Case {
        const Layout& layout;
        std::string line;
    };
    // The face-down King shows only a thin strip (thinnest in landscape); a press there stands for the
    // lowest face-up card of its column.
    const Case cases[] = {
        {kLayouts[0], "tap-card " + Id(kNineOfHearts)},
        {kLayouts[0], "drag-card " + Id(kNineOfHearts) + " 1"},
        {kLayouts[2], "tap-card " + Id(kNineOfHearts)},
        {kLayouts[2], "tap-card " + Id(kKingOfDiamonds)},
        {kLayouts[3], "drag-card " + Id(kNineOfHearts) + " 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout.name) + ": " + c.line);
        testing_support::TempDir run;
        SolitaireSession game{GameBinary(), run.path() / "data"};
        SpreadWaste().StoreIn(game);
        UseLayout(game, c.layout);
        ASSERT_EQ(game.Run(Script(c.layout, {c.line, "wait 0.8", "dump after"})), 0);
        const auto after = game.Dump("after");
        const Table table{after};
        EXPECT_EQ(Ids(table, 1), (std::vector<int>{kTenOfSpades, kNineOfHearts, kEightOfSpades}));
        EXPECT_EQ(Ids(table, 0), std::vector<int>{kKingOfDiamonds});
        EXPECT_EQ(after["step"], kStartStep + 1);
    }
}

TEST_F(HarnessE2E, TapOrDragOfAWhollyCoveredCardFailsNamingTheLine) {
    SpreadWaste().StoreIn(session);
    for (const std::string& line :
         {"tap-card " + Id(kNineOfDiamonds), "drag-card " + Id(kNineOfDiamonds) + " 1"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(session.Run({kRestored, line, "dump after"}), 0);
        EXPECT_TRUE(session.LogContains("script line 2: card " + Id(kNineOfDiamonds) + " is wholly covered"));
        EXPECT_TRUE(session.Dump("after").is_discarded()) << "nothing after the failing line ran";
    }
}

TEST_F(HarnessE2E, DumpListsTheBarsButtonsAndClickTakesTheLastPartOfAPath) {
    SpreadWaste().StoreIn(session);
    ASSERT_EQ(session.Run({kRestored, "dump before", "tap-pile 14", "wait 0.5", "dump drawn", "click BtnUndo",
                           "wait 0.5", "dump undone"}),
              0);
    const auto before = session.Dump("before"), drawn = session.Dump("drawn"),
               undone = session.Dump("undone");
    const auto& buttons = before["buttons"];
    for (const char* button : {"BtnUndo", "BtnHint", "BtnOption"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(),
                            std::string("UIControl/Canvas/UIGame/BottomBar/") + button),
                  buttons.end())
            << button << " in " << buttons.dump();
    EXPECT_NE(Ids(Table{drawn}, 14), Ids(Table{before}, 14)) << "the stock was drawn";
    for (int pile : {11, 12, 13, 14}) EXPECT_EQ(Ids(Table{undone}, pile), Ids(Table{before}, pile)) << pile;
}

}  // namespace
}  // namespace e2e
