// The winnable check: the table read as the solver reads it, the verdicts it shows, a newer position
// cancelling an older search, and the way back to the last winnable position.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/MainThreadQueue.h"
#include "flow/DealDatabase.h"
#include "flow/GameWorld.h"
#include "flow/TablePosition.h"
#include "flow/WinnableCheck.h"
#include "solver/Solver.h"
#include "support/TempDir.h"
#include "table/CardGame.h"
#include "table/Hint.h"
#include "table/HintCards.h"
#include "table/RecordList.h"

namespace flow {
namespace {

using testing::CardId;
using testing::GameWorld;

constexpr int kStock = 14;

// Lets the worker answer and the main thread take its answers, without running a frame.
bool Await(engine::MainThreadQueue& queue, const WinnableCheck& check) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (check.Pending() || !queue.empty()) {
        if (std::chrono::steady_clock::now() > until) return false;
        queue.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Every column's face-up top is a black card with nothing to go on, the Aces of hearts, diamonds
// and clubs lie on their foundations, the stock and the waste are empty: no move at all, and the
// hidden cards stay hidden.
struct StuckTable {
    static constexpr int kAces[] = {CardId(2, 1), CardId(4, 1), CardId(3, 1)};
    std::vector<std::vector<int>> columns;  // bottom first; only the last card face up
    StuckTable() {
        const std::vector<int> tops = {CardId(1, 13), CardId(3, 13), CardId(1, 12), CardId(3, 12),
                                       CardId(1, 11), CardId(3, 11), CardId(1, 10)};
        std::vector<int> hidden;
        for (int id = 0; id < 52; ++id)
            if (std::find(tops.begin(), tops.end(), id) == tops.end() &&
                std::find(std::begin(kAces), std::end(kAces), id) == std::end(kAces))
                hidden.push_back(id);
        columns.resize(7);
        for (std::size_t i = 0; i < hidden.size(); ++i) columns[i % 7].push_back(hidden[i]);
        for (std::size_t c = 0; c < 7; ++c) columns[c].push_back(tops[c]);
    }
    [[nodiscard]] solver::Table Table() const {
        solver::Table t;
        for (std::size_t c = 0; c < 7; ++c) {
            t.columns[c] = columns[c];
            t.faceDown[c] = int(columns[c].size()) - 1;
        }
        for (int ace : kAces) t.foundation[std::size_t(solver::SuitOf(ace))] = 1;
        return t;
    }
    void LayOn(GameWorld& world) const {
        for (int c = 0; c < 7; ++c) {
            world.Lay(c, columns[std::size_t(c)]);
            for (std::size_t i = 0; i + 1 < columns[std::size_t(c)].size(); ++i)
                world.card(columns[std::size_t(c)][i]).Flip(false, false);
        }
        for (int f = 0; f < 3; ++f) world.Lay(7 + f, {kAces[f]});
        world.table().UpdateStackSpacing();
    }
};

// The first seeded random deal the solver wins in the draw count.
solver::Deal WinnableDeal(int drawCount) {
    solver::Solver solver(drawCount);
    for (std::uint64_t k = 0;; ++k) {
        const solver::Deal deal = solver::RandomDeal(23, k);
        if (solver.Solve(deal).verdict == solver::Verdict::Won) return deal;
    }
}

std::string DealText(const solver::Deal& deal) {
    return solver::FormatCards(deal);
}

class WinnableCheckTest : public ::testing::Test {
  protected:
    // A game world dealing `deal`, with the check on and a position budget alone deciding.
    std::unique_ptr<GameWorld> World(const std::string& deal, bool drawOne,
                                     std::uint64_t maxStates = 500'000) {
        const auto db = dir / ("Level" + std::to_string(worlds_++) + ".db");
        testing::WriteDealTable(db, 1, {{1, 1, deal}});
        testing::WriteDealTable(db, 3, {{1, 1, deal}});
        auto dataDir = dir / ("data" + std::to_string(worlds_));
        std::filesystem::create_directories(dataDir);
        auto world = std::make_unique<GameWorld>(GameWorld::Options{dataDir, db, drawOne});
        auto& budget = world->app().Service<WinnableBudget>();
        budget.maxTime = {};
        budget.maxStates = maxStates;
        world->controller().SetWinnableCheck(true);
        return world;
    }
    static bool Await(GameWorld& world) {
        const WinnableCheck* check = world.controller().winnable();
        return check && flow::Await(world.app().mainThread(), *check);
    }

    testing_support::TempDir dir;
    int worlds_ = 0;
};

TEST_F(WinnableCheckTest, TheDealtTableReadsAsTheSolverLaysTheDealOut) {
    for (const int draw : {1, 3}) {
        SCOPED_TRACE(draw);
        const solver::Deal deal = WinnableDeal(draw);
        auto world = World(DealText(deal), draw == 1);
        world->NewGame();
        const auto position = TablePosition::Of(world->table(), draw);
        ASSERT_TRUE(position);
        const solver::Table expected = solver::Table::FromDeal(deal);
        EXPECT_EQ(position->table.columns, expected.columns);
        EXPECT_EQ(position->table.faceDown, expected.faceDown);
        EXPECT_EQ(position->table.talon, expected.talon);
        EXPECT_EQ(position->table.drawn, 0);
        EXPECT_EQ(position->key, TablePosition::From(expected, draw).key);
    }
}

// Each of the solver's moves, found again on the game's piles and played by the pointer, wins the
// game; every few moves the table is read back and still proven winnable.
TEST_F(WinnableCheckTest, TheSolversMovesPlayedOnTheTableWinTheGame) {
    for (const int draw : {1, 3}) {
        SCOPED_TRACE(draw);
        auto world = World(DealText(WinnableDeal(draw)), draw == 1);
        world->NewGame();
        ASSERT_TRUE(Await(*world));
        ASSERT_EQ(world->controller().WinnableVerdict(), Winnable::Yes);
        const auto start = TablePosition::Of(world->table(), draw);
        solver::Solver solver(draw);
        const solver::SolveResult solution = solver.Solve(start->table);
        ASSERT_EQ(solution.verdict, solver::Verdict::Won);
        ASSERT_EQ(world->controller().winnable()->NextMove(), solution.moves.front());
        for (std::size_t i = 0; i < solution.moves.size() && !world->logic().IsWin(); ++i) {
            const solver::GameMove& move = solution.moves[i];
            SCOPED_TRACE(solver::ToString(move));
            const auto onTable = ToTableMove(move, world->table());
            ASSERT_TRUE(onTable);
            if (onTable->cards.empty())
                world->TapPile(kStock);
            else
                world->DragCard(onTable->cards.front()->Id, onTable->destination->id);
            if (i % 16 == 15) {
                const auto now = TablePosition::Of(world->table(), draw);
                ASSERT_TRUE(now);
                EXPECT_EQ(solver.Solve(now->table).verdict, solver::Verdict::Won);
            }
        }
        world->Settle();
        EXPECT_TRUE(world->logic().IsWin());
    }
}

TEST_F(WinnableCheckTest, VerdictsOfAWinnableDealAStuckTableAndASpentBudget) {
    struct Case {
        const char* name;
        bool stuck;
        std::uint64_t maxStates;
        Winnable expected;
    };
    const Case cases[] = {
        {"a winnable deal", false, 500'000, Winnable::Yes},
        {"a stuck table", true, 500'000, Winnable::No},
        {"a deal past its budget", false, 20, Winnable::Unknown},
    };
    const std::string deal = DealText(WinnableDeal(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = World(deal, true, c.maxStates);
        world->NewGame();
        if (c.stuck) {
            StuckTable().LayOn(*world);
            world->controller().CheckWinnable();
            // The game's own stuck test agrees: nothing to hint, nothing on the stock.
            EXPECT_FALSE(world->table().currentGame->HintTest());
        }
        ASSERT_TRUE(Await(*world));
        EXPECT_EQ(world->controller().WinnableVerdict(), c.expected);
        EXPECT_EQ(world->controller().winnable()->NextMove().has_value(), c.expected == Winnable::Yes);
    }
}

TEST_F(WinnableCheckTest, WithTheOptionOffNothingIsSearchedAndNoVerdictShows) {
    auto world = World(DealText(WinnableDeal(1)), true);
    world->controller().SetWinnableCheck(false);
    world->NewGame();
    world->TapPile(kStock);
    EXPECT_EQ(world->controller().WinnableVerdict(), Winnable::Unknown);
    const WinnableCheck* check = world->controller().winnable();
    EXPECT_TRUE(!check || (check->Searches() == 0 && !check->Pending()));
}

// The hint button's fallback: nothing the rules would hint, but the solver knows the way on.
TEST_F(WinnableCheckTest, TheSolversMoveIsTheHintWhenTheRulesFindNone) {
    auto world = World(DealText(WinnableDeal(3)), false);
    world->NewGame();
    ASSERT_TRUE(Await(*world));
    ASSERT_EQ(world->controller().WinnableVerdict(), Winnable::Yes);
    ASSERT_TRUE(world->controller().HintSolverMove());
    EXPECT_TRUE(world->table().hint->IsRunning());
    const auto shown = world->app().FindObjectsOfType<table::HintCards>();
    EXPECT_EQ(shown.size(), 1u);
    world->Settle();
    EXPECT_FALSE(world->table().hint->IsRunning());
    EXPECT_TRUE(world->app().FindObjectsOfType<table::HintCards>().empty());
}

// A table where playing the waste's 4 of clubs onto the 5 of diamonds loses a game that was still
// winnable (draw one; pile ids, bottom card first, "d" face down).
struct LosingMove {
    static constexpr int kCard = 29;  // the 4 of clubs, on the front waste pile
    static constexpr int kTo = 3;
    static std::vector<std::vector<std::pair<int, bool>>> Piles() {
        auto up = [](std::initializer_list<int> ids) {
            std::vector<std::pair<int, bool>> pile;
            for (int id : ids) pile.emplace_back(id, true);
            return pile;
        };
        auto downUp = [](std::initializer_list<int> down, std::initializer_list<int> upIds) {
            std::vector<std::pair<int, bool>> pile;
            for (int id : down) pile.emplace_back(id, false);
            for (int id : upIds) pile.emplace_back(id, true);
            return pile;
        };
        return {
            up({25, 37}),
            downUp({3}, {32, 18}),
            downUp({35, 23}, {51}),
            downUp({13, 40, 49}, {45, 31, 43}),
            downUp({30}, {14}),
            downUp({0, 20, 33, 28, 16}, {38, 24, 36, 22}),
            downUp({5, 1, 8, 41, 4, 48}, {10}),
            {},
            {},
            {},
            up({39}),
            up({29}),
            up({15}),
            up({2, 44, 27, 6, 21, 19, 12, 34, 9, 7, 46, 17, 47, 42, 50}),
            downUp({26, 11}, {}),
        };
    }
    static void LayOn(GameWorld& world) {
        const auto piles = Piles();
        for (int p = 0; p < 15; ++p) {
            std::vector<int> ids;
            for (const auto& [id, up] : piles[std::size_t(p)]) ids.push_back(id);
            world.Lay(p, ids);
            for (const auto& [id, up] : piles[std::size_t(p)])
                if (!up) world.card(id).Flip(false, false);
        }
        world.table().UpdateStackSpacing();
    }
};

TEST_F(WinnableCheckTest, BackToTheLastWinnablePositionUndoesEachStepAndLandsOnAProvenWin) {
    auto world = World(DealText(WinnableDeal(1)), true);
    world->NewGame();
    LosingMove::LayOn(*world);
    world->controller().CheckWinnable();
    ASSERT_TRUE(Await(*world));
    ASSERT_EQ(world->controller().WinnableVerdict(), Winnable::Yes);
    const auto winnablePiles = world->Piles();
    const auto winnableFaces = world->Faces();

    std::vector<Winnable> heard;
    world->controller().onWinnableVerdict = [&](Winnable v) { heard.push_back(v); };
    world->DragCard(LosingMove::kCard, LosingMove::kTo);
    ASSERT_EQ(world->IdsOf(LosingMove::kTo).back(), LosingMove::kCard);
    ASSERT_TRUE(Await(*world));
    EXPECT_EQ(world->controller().WinnableVerdict(), Winnable::No);
    // Two more actions on the lost table: the way back is three undo steps long.
    world->TapPile(kStock);
    ASSERT_TRUE(Await(*world));
    world->TapPile(kStock);
    ASSERT_TRUE(Await(*world));
    EXPECT_EQ(heard, (std::vector<Winnable>{Winnable::No, Winnable::No, Winnable::No}));
    ASSERT_EQ(world->records().records.size(), 3u);
    EXPECT_EQ(world->controller().winnable()->LastWinnableDepth(), 0u);

    const int score = world->score().GetScore();
    const int step = world->score().GetStep();
    const std::uint64_t searches = world->controller().winnable()->Searches();
    const std::size_t steps = world->controller().RewindToLastWinnable([&] {
        if (!world->records().Undo()) return false;
        world->score().Undo();
        return true;
    });
    world->Settle();
    EXPECT_EQ(steps, 3u);
    EXPECT_EQ(world->Piles(), winnablePiles);
    EXPECT_EQ(world->Faces(), winnableFaces);
    // Charged as three presses of undo: a move each, and the points of the undone moves.
    EXPECT_EQ(world->score().GetStep(), step + 3);
    EXPECT_LE(world->score().GetScore(), score);
    // Known from before: shown at once, with no new search.
    EXPECT_EQ(world->controller().WinnableVerdict(), Winnable::Yes);
    EXPECT_FALSE(world->controller().winnable()->Pending());
    EXPECT_EQ(world->controller().winnable()->Searches(), searches);
    const auto landed = TablePosition::Of(world->table(), 1);
    ASSERT_TRUE(landed);
    EXPECT_EQ(solver::Solver(1).Solve(landed->table).verdict, solver::Verdict::Won);
}

// ---- the check on its own, with a queue of its own: what reaches the main thread and when

class WinnableCheckQueueTest : public ::testing::Test {
  protected:
    static TablePosition Won() { return TablePosition::From(solver::Table::FromDeal(WinnableDeal(1)), 1); }
    static TablePosition Lost() { return TablePosition::From(StuckTable().Table(), 1); }
    // A deal whose search takes far longer than the test waits between positions.
    static TablePosition Long() {
        return TablePosition::From(solver::Table::FromDeal(solver::RandomDeal(5, 3)), 3);
    }

    WinnableCheck Check(std::uint64_t maxStates = 50'000'000) {
        WinnableBudget budget;
        budget.maxTime = {};
        budget.maxStates = maxStates;
        budget.maxTableBytes = std::size_t{256} << 20;
        return WinnableCheck(queue, budget);
    }

    engine::MainThreadQueue queue;
};

// Whenever the main thread looks, the verdict shown is unknown or that of the position on the table,
// never one of a position the player has left.
TEST_F(WinnableCheckQueueTest, RapidPositionsNeverShowTheVerdictOfAnOlderOne) {
    struct Step {
        TablePosition position;
        Winnable verdict;  // Unknown: a long search, replaced before the main thread looks again
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a long search, then a win", {{Long(), Winnable::Unknown}, {Won(), Winnable::Yes}}},
        {"a long search, then a loss", {{Long(), Winnable::Unknown}, {Lost(), Winnable::No}}},
        {"won and lost in turn",
         {{Won(), Winnable::Yes},
          {Lost(), Winnable::No},
          {Long(), Winnable::Unknown},
          {Won(), Winnable::Yes},
          {Lost(), Winnable::No},
          {Won(), Winnable::Yes},
          {Lost(), Winnable::No}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinnableCheck check = Check();
        Winnable onTable = Winnable::Unknown;
        int heard = 0;
        check.onVerdict = [&](Winnable v) {
            ++heard;
            EXPECT_EQ(v, onTable);
        };
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            onTable = c.steps[i].verdict;
            check.Check(c.steps[i].position, i);
            if (onTable == Winnable::Unknown) continue;
            queue.Pump();
            EXPECT_TRUE(check.Current() == Winnable::Unknown || check.Current() == onTable);
        }
        ASSERT_TRUE(Await(queue, check));
        EXPECT_EQ(check.Current(), onTable);
        EXPECT_LE(heard, int(c.steps.size()));
    }
}

TEST_F(WinnableCheckQueueTest, ARememberedPositionAnswersAtOnceAndTheOlderSearchNeverOverwritesIt) {
    WinnableCheck check = Check();
    check.Check(Won(), 0);
    ASSERT_TRUE(Await(queue, check));
    ASSERT_EQ(check.Current(), Winnable::Yes);

    check.Check(Long(), 1);  // searching, not answered yet
    EXPECT_TRUE(check.Pending());
    check.Check(Won(), 0);  // back: known
    EXPECT_FALSE(check.Pending());
    EXPECT_EQ(check.Current(), Winnable::Yes);
    ASSERT_TRUE(Await(queue, check));
    // The cancelled search's answer came and went without a trace.
    EXPECT_EQ(check.Current(), Winnable::Yes);
    EXPECT_EQ(check.Searches(), 2u);
}

TEST_F(WinnableCheckQueueTest, ASpentBudgetSaysUnknownAndIsNotRemembered) {
    WinnableCheck check = Check(20);
    const TablePosition position = Long();
    check.Check(position, 0);
    ASSERT_TRUE(Await(queue, check));
    EXPECT_EQ(check.Current(), Winnable::Unknown);
    EXPECT_EQ(check.Remembered(position.key), Winnable::Unknown);
    check.Check(position, 0);
    EXPECT_TRUE(check.Pending());  // asked again: searched again
    ASSERT_TRUE(Await(queue, check));
}

TEST_F(WinnableCheckQueueTest, TheCheckGoesAwayWhileItsAnswerWaitsForTheMainThread) {
    {
        WinnableCheck check = Check();
        check.Check(Lost(), 0);
        // Give the worker time to answer; the answer sits in the queue.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (queue.empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(queue.empty());
    }
    queue.Pump();  // runs the answer of a check that is gone: it must find nothing to write to
    EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace flow
