#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "solver/Deal.h"
#include "solver/RulesChecker.h"
#include "solver/Solver.h"

namespace {

using solver::CardOf;
using solver::Solver;
using solver::Table;
using solver::Verdict;
using solvertest::ReplayProblem;
using solvertest::RulesChecker;

constexpr int kSpades = 0, kHearts = 1, kClubs = 2, kDiamonds = 3;

solver::Deal IdentityDeal() {
    solver::Deal deal{};
    for (int i = 0; i < 52; ++i) deal[i] = i;
    return deal;
}

TEST(DealLayout, LastIdsGoToTheColumnsRowByRowAndTheStockDrawsFromId23Down) {
    const solver::Layout layout = solver::LayOut(IdentityDeal());
    EXPECT_EQ(layout.columns[0], (std::vector<int>{51}));
    EXPECT_EQ(layout.columns[1], (std::vector<int>{50, 44}));
    EXPECT_EQ(layout.columns[6], (std::vector<int>{45, 39, 34, 30, 27, 25, 24}));
    ASSERT_EQ(layout.stock.size(), 24u);
    EXPECT_EQ(layout.stock.front(), 23);
    EXPECT_EQ(layout.stock.back(), 0);
}

// The solver's reading of a deal must be the game's: same columns, same hidden cards, and the
// stock turning up its cards in the same order.
TEST(DealLayout, MatchesTheTableModel) {
    for (std::uint64_t k = 0; k < 5; ++k) {
        const solver::Deal deal = solver::RandomDeal(7, k);
        const Table table = Table::FromDeal(deal);
        RulesChecker checker(deal, 1);
        for (int c = 0; c < 7; ++c) {
            const auto& pile = checker.Pile(c);
            ASSERT_EQ(pile.size(), table.columns[c].size());
            for (std::size_t i = 0; i < pile.size(); ++i) {
                EXPECT_EQ(pile[i].id, table.columns[c][i]);
                EXPECT_EQ(pile[i].up, static_cast<int>(i) >= table.faceDown[c]);
            }
        }
        std::string why;
        for (int card : table.talon) {
            ASSERT_TRUE(checker.Apply(solver::GameMove::Tap(), why)) << why;
            EXPECT_EQ(checker.Pile(11).back().id, card);
        }
    }
}

TEST(Cards, ParseAcceptsOnlyPermutations) {
    const solver::Deal deal = solver::RandomDeal(3, 9);
    const std::string text = solver::FormatCards(deal);
    ASSERT_TRUE(solver::ParseCards(text).has_value());
    EXPECT_EQ(*solver::ParseCards(text), deal);
    EXPECT_EQ(*solver::ParseCards(solver::FormatCards(deal, ';'), ';'), deal);
    const std::string duplicate = "0" + text.substr(text.find(','));
    const std::string bad[] = {"",        "0,1,2",     "x",
                               duplicate, text + ",1", text.substr(0, text.size() - 1) + "52"};
    for (const std::string& t : bad) EXPECT_FALSE(solver::ParseCards(t).has_value()) << t;
}

// Spades up to the 10 and hearts up to the Queen on the foundations; the Queen of spades is hidden
// under the King of hearts, the Jack and King of spades are in the stock.
Table FewMovesFromWinning() {
    Table table;
    table.foundation = {10, 12, 13, 13};
    table.columns[0] = {CardOf(kSpades, 12), CardOf(kHearts, 13)};
    table.faceDown[0] = 1;
    table.talon = {CardOf(kSpades, 11), CardOf(kSpades, 13)};
    return table;
}

// Only black cards are left; the Ace of spades lies under the two of clubs and the Ace of clubs
// under the two of spades, and no column can ever be emptied.
Table BuriedAces() {
    Table table;
    table.foundation = {0, 13, 0, 13};
    table.columns[0] = {CardOf(kSpades, 1), CardOf(kClubs, 2)};
    table.columns[1] = {CardOf(kClubs, 1), CardOf(kSpades, 2)};
    std::vector<int> rest;
    for (int r = 3; r <= 13; ++r) rest.push_back(CardOf(kSpades, r)), rest.push_back(CardOf(kClubs, r));
    const std::size_t sizes[] = {4, 4, 4, 5, 5};
    std::size_t next = 0;
    for (int c = 2; c < 7; ++c)
        for (std::size_t i = 0; i < sizes[c - 2]; ++i) table.columns[c].push_back(rest[next++]);
    for (int c = 0; c < 7; ++c) table.faceDown[c] = static_cast<int>(table.columns[c].size()) - 1;
    return table;
}

// Clubs, hearts and diamonds are home; the Ace, two and three of spades are in the stock and the
// other spades lie one to a column (four of them in the first). No column can ever be emptied and
// black cards never build on black cards, so only the stock matters: drawing three at a time shows
// nothing but the three, drawing one reaches the Ace.
Table SpadesBehindTheThree() {
    Table table;
    table.foundation = {0, 13, 13, 13};
    table.talon = {CardOf(kSpades, 1), CardOf(kSpades, 2), CardOf(kSpades, 3)};
    table.columns[0] = {CardOf(kSpades, 13), CardOf(kSpades, 12), CardOf(kSpades, 11), CardOf(kSpades, 10)};
    table.faceDown[0] = 3;
    for (int c = 1; c < 7; ++c) table.columns[c] = {CardOf(kSpades, 3 + c)};
    return table;
}

// The six of spades lies on the five of spades and on both red sevens, all hidden: it can neither
// go up before the five nor onto a seven, and nothing else can free the five. Everything else
// below the sevens is home, and the six empty columns only ever take Kings.
Table SixOnItsOwnFive() {
    Table table;
    table.foundation = {4, 6, 13, 6};
    table.columns[0] = {CardOf(kHearts, 7), CardOf(kDiamonds, 7), CardOf(kSpades, 5), CardOf(kSpades, 6)};
    table.faceDown[0] = 3;
    for (int r = 8; r <= 13; ++r)
        table.talon.push_back(CardOf(kHearts, r)), table.talon.push_back(CardOf(kDiamonds, r));
    for (int r = 7; r <= 13; ++r) table.talon.push_back(CardOf(kSpades, r));
    return table;
}

// The two black nines each lie on a card the other needs first on its foundation (the two of
// spades, the three of clubs), and the red tens they could go on are hidden under them. No card
// is ever turned, though no single column shows it and the stock keeps many moves open.
Table NinesOnEachOthersCards() {
    Table table;
    table.foundation = {1, 9, 2, 9};
    table.columns[0] = {CardOf(kHearts, 10), CardOf(kClubs, 3), CardOf(kSpades, 9)};
    table.columns[1] = {CardOf(kDiamonds, 10), CardOf(kSpades, 2), CardOf(kClubs, 9)};
    table.columns[2] = {CardOf(kSpades, 13)};
    table.faceDown = {2, 2, 0, 0, 0, 0, 0};
    for (int suit : {kSpades, kClubs})
        for (int r = suit == kSpades ? 3 : 4; r <= 12 + (suit == kClubs); ++r)
            if (r != 9) table.talon.push_back(CardOf(suit, r));
    for (int suit : {kHearts, kDiamonds})
        for (int r = 11; r <= 13; ++r) table.talon.push_back(CardOf(suit, r));
    return table;
}

// The red sixes each lie on the five the other needs first on its foundation, with one of its two
// black sevens hidden under it and the other under the other six: neither six can ever move, so
// neither five is freed. The Queen of hearts on the King of spades can still go onto the King of
// clubs in an empty column and turn the King, and the stock keeps many moves open.
Table SixesOnEachOthersFives() {
    Table table;
    table.foundation = {6, 4, 6, 4};
    table.columns[0] = {CardOf(kSpades, 7), CardOf(kDiamonds, 5), CardOf(kHearts, 6)};
    table.columns[1] = {CardOf(kClubs, 7), CardOf(kHearts, 5), CardOf(kDiamonds, 6)};
    table.columns[2] = {CardOf(kSpades, 13), CardOf(kHearts, 12)};
    table.faceDown = {2, 2, 1, 0, 0, 0, 0};
    for (int r = 8; r <= 12; ++r) table.talon.push_back(CardOf(kSpades, r));
    for (int r = 8; r <= 13; ++r) table.talon.push_back(CardOf(kClubs, r));
    for (int r = 7; r <= 13; ++r)
        if (r != 12) table.talon.push_back(CardOf(kHearts, r));
    for (int r = 7; r <= 13; ++r) table.talon.push_back(CardOf(kDiamonds, r));
    return table;
}

// The black Queens lie on their own Jacks, hidden over the King of diamonds, with the Queen of
// clubs open on the Queen of spades: the King of hearts is the one place either can go, and
// whichever takes it first can never leave it again, so the other stays, and with it the cards
// under it. Taken one at a time, each Queen could go there.
Table QueensSharingOneKing() {
    Table table;
    table.foundation = {10, 12, 10, 12};
    table.columns[0] = {CardOf(kDiamonds, 13), CardOf(kClubs, 11), CardOf(kSpades, 11), CardOf(kSpades, 12),
                        CardOf(kClubs, 12)};
    table.columns[1] = {CardOf(kHearts, 13)};
    table.faceDown = {4, 0, 0, 0, 0, 0, 0};
    table.talon = {CardOf(kSpades, 13), CardOf(kClubs, 13)};
    return table;
}

struct PositionCase {
    const char* name;
    Table (*make)();
    Verdict drawOne;
    Verdict drawThree;
};

class KnownPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(KnownPositions, VerdictAndReplay) {
    const PositionCase& c = GetParam();
    for (int draw : {1, 3}) {
        for (bool reductions : {true, false}) {
            Solver solver(draw, {100000, reductions});
            const Table table = c.make();
            const auto result = solver.Solve(table);
            const Verdict expected = draw == 1 ? c.drawOne : c.drawThree;
            EXPECT_EQ(result.verdict, expected) << c.name << " draw " << draw << " reductions " << reductions;
            if (result.verdict == Verdict::Won) {
                EXPECT_EQ(ReplayProblem(RulesChecker(table, draw), result.moves), "")
                    << c.name << " draw " << draw;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Solver, KnownPositions,
    ::testing::Values(
        PositionCase{"few moves", FewMovesFromWinning, Verdict::Won, Verdict::Won},
        PositionCase{"buried aces", BuriedAces, Verdict::Lost, Verdict::Lost},
        PositionCase{"spades behind the three", SpadesBehindTheThree, Verdict::Won, Verdict::Lost},
        PositionCase{"six on its own five", SixOnItsOwnFive, Verdict::Lost, Verdict::Lost},
        PositionCase{"nines on each other's cards", NinesOnEachOthersCards, Verdict::Lost, Verdict::Lost},
        PositionCase{"sixes on each other's fives", SixesOnEachOthersFives, Verdict::Lost, Verdict::Lost},
        PositionCase{"queens sharing one king", QueensSharingOneKing, Verdict::Lost, Verdict::Lost}));

// Stuck positions are proven lost as they stand, before any move is searched; without the cuts
// the search has to try every way of playing out the stock and the columns.
TEST(Solver, LostCutsDecideStuckPositionsAtOnceAndTheFullSearchAgrees) {
    const struct {
        const char* name;
        Table (*make)();
        std::uint64_t minimumSearched;
    } cases[] = {{"sixes on each other's fives", SixesOnEachOthersFives, 1000},
                 {"queens sharing one king", QueensSharingOneKing, 2}};
    for (const auto& c : cases)
        for (int draw : {1, 3}) {
            const auto cut = Solver(draw, {100'000}).Solve(c.make());
            EXPECT_EQ(cut.verdict, Verdict::Lost) << c.name << " draw " << draw;
            EXPECT_LE(cut.states, 1u) << c.name << " draw " << draw;
            solver::SolveLimits full{100'000'000};
            full.lostCuts = false;
            const auto searched = Solver(draw, full).Solve(c.make());
            EXPECT_EQ(searched.verdict, Verdict::Lost) << c.name << " draw " << draw;
            EXPECT_GE(searched.states, c.minimumSearched) << c.name << " draw " << draw;
        }
}

TEST(Solver, FewMovesSolutionGoesThroughTheStockAsTheGameDoes) {
    Solver solver(3);
    const auto result = solver.Solve(FewMovesFromWinning());
    ASSERT_EQ(result.verdict, Verdict::Won);
    // One tap turns up the Jack and the King together with the King on top, so the King has to
    // go to an empty column before the Jack can go home: six actions in all.
    EXPECT_EQ(std::count(result.moves.begin(), result.moves.end(), solver::GameMove::Tap()), 1);
    EXPECT_EQ(result.moves.size(), 6u);
}

TEST(Solver, RejectsTablesThatAreNotOneDeck) {
    Table table = FewMovesFromWinning();
    table.talon.push_back(CardOf(kHearts, 1));  // already on its foundation
    Solver solver(1);
    EXPECT_EQ(solver.Solve(table).verdict, Verdict::Unknown);
}

// Whole random deals: every win replays move by move to four full foundations, the left-out moves
// never change a verdict, and the same deal gives the same answer twice.
class RandomDeals : public ::testing::TestWithParam<int> {};

TEST_P(RandomDeals, WinsReplayAndReductionsAgree) {
    const int draw = GetParam();
    int won = 0, compared = 0;
    for (std::uint64_t k = 0; k < 6; ++k) {
        const solver::Deal deal = solver::RandomDeal(2024, k);
        Solver reduced(draw, {10000, true});
        Solver plain(draw, {10000, false});
        const auto a = reduced.Solve(deal);
        const auto b = plain.Solve(deal);
        for (const auto* r : {&a, &b}) {
            if (r->verdict != Verdict::Won) continue;
            ++won;
            EXPECT_EQ(ReplayProblem(RulesChecker(deal, draw), r->moves), "") << "deal " << k;
        }
        if (a.verdict != Verdict::Unknown && b.verdict != Verdict::Unknown) {
            ++compared;
            EXPECT_EQ(a.verdict, b.verdict) << "deal " << k;
        }
        const auto again = reduced.Solve(deal);
        EXPECT_EQ(again.verdict, a.verdict);
        EXPECT_EQ(again.states, a.states);
        EXPECT_EQ(again.moves, a.moves);
    }
    EXPECT_GT(won, 0);
    EXPECT_GT(compared, 0);
}

// Every lost-position cut only leaves out positions that the full search would also exhaust: with
// the cuts off, no verdict changes, and a win stays a win that replays.
TEST_P(RandomDeals, LostCutsNeverChangeAVerdict) {
    const int draw = GetParam();
    int lost = 0, compared = 0;
    for (std::uint64_t k = 0; k < 30; ++k) {
        const solver::Deal deal = solver::RandomDeal(2025, k);
        solver::SolveLimits full{20000};
        full.lostCuts = false;
        const auto a = Solver(draw, {20000}).Solve(deal);
        const auto b = Solver(draw, full).Solve(deal);
        if (a.verdict == Verdict::Unknown || b.verdict == Verdict::Unknown) continue;
        ++compared;
        lost += a.verdict == Verdict::Lost;
        EXPECT_EQ(a.verdict, b.verdict) << "deal " << k;
        if (b.verdict == Verdict::Won) {
            EXPECT_EQ(ReplayProblem(RulesChecker(deal, draw), b.moves), "") << "deal " << k;
        }
    }
    EXPECT_GT(compared, 20);
    EXPECT_GT(lost, 0);
}

// One solver keeps what it learnt about lost positions from one search to the next; that may
// spare work but never change a result: deal after deal, it answers as a fresh solver does.
TEST_P(RandomDeals, SolverReusedAcrossDealsAnswersAsAFreshOne) {
    const int draw = GetParam();
    Solver reused(draw, {10000});
    for (std::uint64_t k = 0; k < 8; ++k) {
        const solver::Deal deal = solver::RandomDeal(2026, k);
        const auto a = reused.Solve(deal);
        const auto b = Solver(draw, {10000}).Solve(deal);
        EXPECT_EQ(a.verdict, b.verdict) << "deal " << k;
        EXPECT_EQ(a.states, b.states) << "deal " << k;
        EXPECT_EQ(a.moves, b.moves) << "deal " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Solver, RandomDeals, ::testing::Values(1, 3));

// Starting again from the root in another move order keeps the positions already searched to the
// end; a position left half searched must be searched again, or a win behind it would be missed.
// Restarting after every few dozen positions makes dozens of restarts per deal.
TEST_P(RandomDeals, RestartsInOtherOrdersKeepEveryVerdict) {
    const int draw = GetParam();
    int restarted = 0, compared = 0;
    for (std::uint64_t k = 0; k < 12; ++k) {
        const solver::Deal deal = solver::RandomDeal(2024, k);
        solver::SolveLimits single{20000};
        single.restartAfter = 0;
        solver::SolveLimits restarting{20000};
        restarting.restartAfter = 40;
        const auto a = Solver(draw, single).Solve(deal);
        const auto b = Solver(draw, restarting).Solve(deal);
        EXPECT_EQ(a.attempts, 1);
        restarted += b.attempts > 1;
        if (b.verdict == Verdict::Won) {
            EXPECT_EQ(ReplayProblem(RulesChecker(deal, draw), b.moves), "") << "deal " << k;
        }
        if (a.verdict != Verdict::Unknown && b.verdict != Verdict::Unknown) {
            ++compared;
            EXPECT_EQ(a.verdict, b.verdict) << "deal " << k;
        }
    }
    EXPECT_GT(restarted, 6);
    EXPECT_GT(compared, 6);
}

// A winnable deal that the first move order misses: searched in that order alone it took 29.6
// million positions in draw one and was still undecided after 5 million in draw three, though a
// short win exists. Another order, tried after the first stretch, wins it at once. The lost-position
// cuts now spare the first order most of its detour, so the restart is shown with them off.
TEST_P(RandomDeals, DealMissedByTheFirstOrderIsWonSoonAfterARestart) {
    const int draw = GetParam();
    const solver::Deal deal = solver::RandomDeal(1, 299);
    solver::SolveLimits limits{400'000};
    limits.lostCuts = false;
    const auto result = Solver(draw, limits).Solve(deal);
    ASSERT_EQ(result.verdict, Verdict::Won);
    EXPECT_GT(result.attempts, 1);
    EXPECT_EQ(ReplayProblem(RulesChecker(deal, draw), result.moves), "");
}

// A lost draw-three deal whose proof takes about half a million positions: every limit must end it
// early.
solver::Deal LongLostDeal() {
    return solver::RandomDeal(1, 2075);
}

struct LimitCase {
    const char* name;
    void (*set)(solver::SolveLimits&);
    solver::Stop stop;
};

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, EndTheSearchWithUnknown) {
    const LimitCase& c = GetParam();
    solver::SolveLimits limits{100'000'000};
    c.set(limits);
    Solver solver(3, limits);
    const auto result = solver.Solve(LongLostDeal());
    EXPECT_EQ(result.verdict, Verdict::Unknown) << c.name;
    EXPECT_EQ(result.stop, c.stop) << c.name;
    EXPECT_TRUE(result.moves.empty());
    EXPECT_LE(solver.TableBytes(), limits.maxTableBytes) << c.name;
}

std::atomic<bool> raised{true};

INSTANTIATE_TEST_SUITE_P(
    Solver, Limits,
    ::testing::Values(
        LimitCase{"states", [](solver::SolveLimits& l) { l.maxStates = 50'000; }, solver::Stop::States},
        LimitCase{"time", [](solver::SolveLimits& l) { l.maxTime = std::chrono::milliseconds(5); },
                  solver::Stop::Time},
        LimitCase{"CPU time",
                  [](solver::SolveLimits& l) {
                      l.maxTime = std::chrono::milliseconds(5);
                      l.cpuTime = true;
                  },
                  solver::Stop::Time},
        LimitCase{"table", [](solver::SolveLimits& l) { l.maxTableBytes = 1 << 20; }, solver::Stop::Memory},
        LimitCase{"cancelled before", [](solver::SolveLimits& l) { l.cancel = &raised; },
                  solver::Stop::Cancelled}));

// The game cancels a search from its main thread when the position changes under it.
TEST(Solver, CancelFromAnotherThreadStopsTheSearchAndTheNextSearchRunsNormally) {
    std::atomic<bool> cancel{false};
    solver::SolveLimits limits{100'000'000};
    limits.cancel = &cancel;
    Solver solver(3, limits);
    solver::SolveResult result;
    std::thread worker([&] { result = solver.Solve(LongLostDeal()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cancel = true;
    worker.join();
    EXPECT_EQ(result.verdict, Verdict::Unknown);
    EXPECT_EQ(result.stop, solver::Stop::Cancelled);

    cancel = false;
    const auto next = solver.Solve(FewMovesFromWinning());
    EXPECT_EQ(next.verdict, Verdict::Won);
    EXPECT_EQ(next.stop, solver::Stop::None);
}

}  // namespace
