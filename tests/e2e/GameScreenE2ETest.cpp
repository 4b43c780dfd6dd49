// The game screen end to end: the built game, headless, driven by scripts the way a player plays.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

// Runs the built game on short scripts and judges it by the JSON dumps those scripts write. A test
// passes steps to Run, which must return 0, then reads each dump back by the name the script gave
// it, often through Table. Launches on one session share a data folder, so a second Run picks up
// the game the first one left, while a new folder gives a first launch. The path here is a
// reference, because main fills it in only after static initialisation and a copy taken now would
// miss it.
const std::filesystem::path& gBinary = GameBinary();

constexpr const char* kLoaded = "wait 2.5";  // loading (about 35 frames) plus the deal
constexpr const char* kUndo = "click UIControl/Canvas/UIGame/BottomBar/BtnUndo";
constexpr const char* kHint = "click UIControl/Canvas/UIGame/BottomBar/BtnHint";

// Gives each test its own folder and session, so the first Run in a test deals a new game instead
// of resuming one.
class GameScreenE2E : public ::testing::Test {
  protected:
    // Must stay declared before session: session's initialiser calls dir.path(), and members are
    // destroyed in reverse order, so the folder outlives the session.
    testing_support::TempDir dir;
    SolitaireSession session{gBinary, dir.path() / "data"};
};

struct Point {
    float x = 0, y = 0;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    float Length() const { return std::hypot(x, y); }
    friend std::ostream& operator<<(std::ostream& out, Point p) { return out << p.x << "," << p.y; }
};

Point ScreenOf(const nlohmann::json& card) {
    return {card["screen"][0].get<float>(), card["screen"][1].get<float>()};
}

// Formats a point as the two arguments of press, move and release. std::to_string keeps six
// decimals, so 7, 11 becomes "7.000000 11.000000" and the rounding stays far below the 0.01 pixel
// tolerance of the drag test.
std::string Words(Point p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// The card wherever it lies in a dump (a dragged card stays on its pile).
const nlohmann::json& CardIn(const nlohmann::json& dump, int id) {
    // Stands in for a card that is not in the dump. It carries a screen position, so ScreenOf
    // still works on it and a missing card shows up as a failed distance check. It is static
    // because the function returns a reference.
    static const nlohmann::json none = {{"screen", {-1, -1}}};
    for (const auto& pile : dump["piles"])
        for (const auto& card : pile["cards"])
            if (card["id"] == id) return card;
    return none;
}

// A red-on-black (or black-on-red) one-lower move between two face-up column tops.
std::optional<std::pair<int, int>> FindColumnMove(const Table& table) {
    // Scans columns 0 to 6 in order and takes the first match, so the same deal gives the same
    // move. The pair holds the id of the card to move, not its column, and then the target column.
    // A card of rank 5 fits on one of rank 6 of the other colour; an empty column has no top and
    // is passed over both as source and as target.
    for (int from = 0; from < 7; ++from)
        for (int to = 0; to < 7; ++to) {
            const auto* card = table.Top(from);
            const auto* onto = table.Top(to);
            if (from == to || !card || !onto || !(*card)["up"] || !(*onto)["up"]) continue;
            const int a = (*card)["id"], b = (*onto)["id"];
            if (Rank(a) + 1 == Rank(b) && IsRed(a) != IsRed(b)) return std::pair{a, to};
        }
    return std::nullopt;
}

TEST_F(GameScreenE2E, FirstLaunchDealsAGameAndTheClockRuns) {
    ASSERT_EQ(session.Run({kLoaded, "dump a", "wait 2", "dump b"}), 0);
    const auto a = session.Dump("a"), b = session.Dump("b");
    const Table table{a};
    EXPECT_EQ(a["state"], 2);
    EXPECT_EQ(a["dialogs"], nlohmann::json::array({"UIGame"}));
    EXPECT_TRUE(a["timerRunning"]);
    std::size_t total = 0;
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(table.Count(column), std::size_t(column + 1));
        EXPECT_TRUE((*table.Top(column))["up"]) << "column " << column;
        // The columns hold 1 + 2 + ... + 7 = 28 cards, which with the 24 left on pile 14 makes the
        // full 52.
        total += table.Count(column);
    }
    EXPECT_EQ(table.Count(14), 24u);
    EXPECT_EQ(total + table.Count(14), 52u);
    // Time is dumped in whole units, so a two second wait is only required to show one step.
    EXPECT_GE(b["time"].get<int>() - a["time"].get<int>(), 1);
    EXPECT_EQ(b["texts"]["UIControl/Canvas/UIGame/TopBar/ModeName/textModeName"], "CLASSIC");
}

TEST_F(GameScreenE2E, TheClockStandsStillInTheBackground) {
    // All three dumps come from one launch: away and still bracket five seconds in the background,
    // and back is taken 2.5 seconds after the return.
    ASSERT_EQ(session.Run({kLoaded, "background", "dump away", "wait 5", "dump still", "foreground",
                           "wait 2.5", "dump back"}),
              0);
    const auto away = session.Dump("away"), still = session.Dump("still"), back = session.Dump("back");
    EXPECT_EQ(still["time"], away["time"]);
    // The running flag stays set while the time stands still, so the flag alone does not tell
    // whether the clock is advancing.
    EXPECT_TRUE(still["timerRunning"]);
    // Two or three ticks, by what was left of the second when the app went away.
    EXPECT_GE(back["time"].get<int>() - still["time"].get<int>(), 2);
    EXPECT_LE(back["time"].get<int>() - still["time"].get<int>(), 3);
}

TEST_F(GameScreenE2E, StockTapCountsAMoveAndUndoPutsTheCardBack) {
    ASSERT_EQ(
        session.Run({kLoaded, "tap-pile 14", "wait 0.5", "dump drawn", kUndo, "wait 0.5", "dump undone"}), 0);
    const auto drawn = session.Dump("drawn"), undone = session.Dump("undone");
    // Pile 14 gives up one card and pile 11 receives it: 24 and 0 become 23 and 1, and the undo
    // below has to restore both counts.
    EXPECT_EQ(Table{drawn}.Count(14), 23u);
    EXPECT_EQ(Table{drawn}.Count(11), 1u);
    EXPECT_EQ(drawn["step"], 1);
    // Compares the label the player sees as well as the step value, since a correct count could
    // still be shown wrongly.
    EXPECT_EQ(drawn["texts"]["UIControl/Canvas/UIGame/TopBar/StatMove/textMove"], "1");
    EXPECT_EQ(Table{undone}.Count(14), 24u);
    EXPECT_EQ(Table{undone}.Count(11), 0u);
}

TEST_F(GameScreenE2E, TappingAndDraggingPlayCards) {
    ASSERT_EQ(session.Run({kLoaded, "dump start"}), 0);
    const auto start = session.Dump("start");
    const auto move = FindColumnMove(Table{start});
    ASSERT_TRUE(move) << "the first deal offers a column move";
    const auto [card, pile] = *move;
    // The tap names only the card, so the game picks the target itself and has to pick the column
    // FindColumnMove found; the drag names both.
    const std::string tap = "tap-card " + std::to_string(card);
    const std::string drag = "drag-card " + std::to_string(card) + " " + std::to_string(pile);

    // Each from a fresh install, so both start from the same first deal as the look above.
    testing_support::TempDir other;
    SolitaireSession tapped{gBinary, other.path() / "data"};
    ASSERT_EQ(tapped.Run({kLoaded, tap, "wait 0.6", "dump after"}), 0);
    testing_support::TempDir third;
    SolitaireSession dragged{gBinary, third.path() / "data"};
    ASSERT_EQ(dragged.Run({kLoaded, drag, "wait 0.6", "dump after"}), 0);

    for (const auto* played : {&tapped, &dragged}) {
        const auto after = played->Dump("after");
        // The moved card was the top of its column, so it travels alone and must be the new top of
        // the target.
        const auto* top = Table{after}.Top(pile);
        ASSERT_TRUE(top);
        EXPECT_EQ((*top)["id"], card);
        EXPECT_EQ(after["step"], 1);
    }
}

TEST_F(GameScreenE2E, ADraggedCardStaysUnderThePointerFromTheFirstFrameOfTheDrag) {
    ASSERT_EQ(session.Run({kLoaded, "dump start"}), 0);
    const auto start = session.Dump("start");
    const auto* top = Table{start}.Top(3);
    ASSERT_TRUE(top);
    const int card = (*top)["id"];
    const Point centre = ScreenOf(*top);
    const Point press = centre + Point{7, 11};  // off centre, as a finger lands
    // All three points lie on one line from the press, about 14, 43 and 108 pixels away. The
    // checks below expect the first to be too short to start a drag and the second to have started
    // one.
    const std::vector<Point> pointer = {press + Point{12, -8}, press + Point{36, -24},
                                        press + Point{90, -60}};

    testing_support::TempDir other;  // a fresh install deals the same first game
    SolitaireSession dragged{gBinary, other.path() / "data"};
    // Releases at the press point, over the card's own column, then waits half a second so that
    // the card is back in place before the last dump.
    ASSERT_EQ(dragged.Run({kLoaded, "press " + Words(press), "move " + Words(pointer[0]), "dump within",
                           "move " + Words(pointer[1]), "dump begun", "move " + Words(pointer[2]), "dump far",
                           "release " + Words(press), "wait 0.5", "dump back"}),
              0);
    constexpr float kNear = 0.01f;  // pixels
    EXPECT_LT((ScreenOf(CardIn(dragged.Dump("within"), card)) - centre).Length(), kNear)
        << "no drag within the threshold";
    // The offset from pointer to card centre, here -7, -11, must hold during the drag. At the
    // second point the card is therefore expected at centre + 36, -24: it has covered the whole
    // pointer path, including the part before the drag began.
    const Point grab = centre - press;
    EXPECT_LT((ScreenOf(CardIn(dragged.Dump("begun"), card)) - pointer[1] - grab).Length(), kNear)
        << "the first frame of the drag";
    EXPECT_LT((ScreenOf(CardIn(dragged.Dump("far"), card)) - pointer[2] - grab).Length(), kNear);
    EXPECT_LT((ScreenOf(CardIn(dragged.Dump("back"), card)) - centre).Length(), kNear)
        << "no pile takes it where it came from";
}

TEST_F(GameScreenE2E, HintGhostCardsGlideTowardsTheirTarget) {
    // The dumps fall 0.3 and 0.7 seconds after the click. Both must catch the same hint on its
    // way, or the comparison of positions means nothing.
    ASSERT_EQ(session.Run({kLoaded, kHint, "wait 0.3", "dump early", "wait 0.4", "dump late"}), 0);
    const auto early = session.Dump("early"), late = session.Dump("late");
    ASSERT_EQ(early["hints"].size(), 1u);
    ASSERT_EQ(late["hints"].size(), 1u);
    EXPECT_GE(early["hints"][0]["cards"].get<int>(), 1);
    EXPECT_NE(early["hints"][0]["screen"], late["hints"][0]["screen"]);
    EXPECT_EQ(late["step"], 0) << "a hint moves no real card";
}

TEST_F(GameScreenE2E, TurningToLandscapeLaysTheTableOutAgain) {
    ASSERT_EQ(session.Run({kLoaded, "dump portrait", "screen 1280x720", "wait 0.5", "dump landscape"}), 0);
    const auto portrait = session.Dump("portrait"), landscape = session.Dump("landscape");
    EXPECT_EQ(portrait["orientation"], 0);
    EXPECT_EQ(landscape["orientation"], 1);
    // Landscape puts the foundations in a column at the side: one x, four heights.
    const auto& piles = landscape["piles"];
    // Piles 7 to 10 are the foundations. Comparing the first with the last tells a column from a
    // row: portrait gives them one y, landscape one x.
    EXPECT_EQ(piles[7]["x"], piles[10]["x"]);
    EXPECT_NE(piles[7]["y"], piles[10]["y"]);
    EXPECT_EQ(portrait["piles"][7]["y"], portrait["piles"][10]["y"]);
    // Every card is still on the screen.
    for (const auto& pile : piles)
        for (const auto& card : pile["cards"]) {
            // Tests the single point dumped for each card, not its edges, against the new 1280 by
            // 720 size.
            EXPECT_GE(card["screen"][0].get<float>(), 0);
            EXPECT_LE(card["screen"][0].get<float>(), 1280);
            EXPECT_GE(card["screen"][1].get<float>(), 0);
            EXPECT_LE(card["screen"][1].get<float>(), 720);
        }
}

TEST_F(GameScreenE2E, BackKeyWithNoDialogOpenAsksForTheQuitWindowAndKeepsPlaying) {
    ASSERT_EQ(
        session.Run({kLoaded, "key back", "wait 0.2", "dump after", "key back", "wait 0.2", "dump again"}),
        0);
    // Matches the game's log text literally, so rewording that message breaks this test.
    EXPECT_TRUE(session.LogContains("uiList.Length 0 uiList2.Length 0"));
    const auto after = session.Dump("after");
    // The quit window is added on top of UIGame instead of replacing it, and the state stays 2, so
    // the game is still in play behind it.
    EXPECT_EQ(after["dialogs"], nlohmann::json::array({"UIGame", "PzQuitWindow"}));
    EXPECT_EQ(after["state"], 2);
    // The back key then closes the quit window, not the game.
    EXPECT_EQ(session.Dump("again")["dialogs"], nlohmann::json::array({"UIGame"}));
}

TEST_F(GameScreenE2E, BackgroundSavesAndTheNextLaunchResumes) {
    // The dump named before is taken ahead of the background step, so it shows the table as
    // played, not as saved.
    ASSERT_EQ(session.Run({kLoaded, "tap-pile 14", "wait 0.4", "tap-pile 14", "wait 0.4", "dump before",
                           "background", "quit"}),
              0);
    // Uses the same session and therefore the same data folder; a new session here would deal
    // instead of resuming.
    ASSERT_EQ(session.Run({kLoaded, "dump resumed"}), 0);
    const auto before = session.Dump("before"), resumed = session.Dump("resumed");
    EXPECT_EQ(resumed["state"], 2);
    EXPECT_EQ(resumed["step"], before["step"]);
    EXPECT_EQ(resumed["levelCode"], before["levelCode"]);
    // Goes through piles 0 to 14 and compares ids in order, so a card in the right pile at the
    // wrong depth also fails.
    for (int pile = 0; pile < 15; ++pile) {
        std::vector<int> was, now;
        for (const auto& c : Table{before}.Pile(pile)["cards"]) was.push_back(c["id"]);
        for (const auto& c : Table{resumed}.Pile(pile)["cards"]) now.push_back(c["id"]);
        EXPECT_EQ(now, was) << "pile " << pile;
    }
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv, so what remains at index 1 is
    // the path of the game. Without it no test runs and the exit status is 2, distinct from the 1
    // of failed tests.
    if (argc < 2) {
        std::fprintf(stderr, "usage: e2e_tests PATH_TO_SOLITAIRE\n");
        return 2;
    }
    // Has to come before RUN_ALL_TESTS, since the fixtures read the path when they are built.
    e2e::GameBinary() = argv[1];
    return RUN_ALL_TESTS();
}
