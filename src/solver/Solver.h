#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/Deal.h"
#include "solver/GameMove.h"
#include "solver/Table.h"
#include "solver/TranspositionTable.h"

namespace solver {

enum class Verdict { Won, Lost, Unknown };
const char* VerdictName(Verdict verdict);

struct SolveLimits {
    // Distinct positions the search may visit before it gives up with Unknown.
    std::uint64_t maxStates = 2'000'000;
    // Leave out moves that provably cannot matter (twin destinations, early column emptying,
    // foundation cards coming down with nothing to take), and in draw three positions that an
    // earlier stock cycle position of the same table covers. Off: every legal move, for cross-checks.
    bool reductions = true;
    // Wall time the search may take; zero for none. Read every thousand steps or so, about once a
    // millisecond.
    std::chrono::steady_clock::duration maxTime{};
    // maxTime counts the CPU time of the searching thread instead of wall time, so that figures
    // measured on a busy machine compare with those of an idle one. Where the system cannot tell a
    // thread's CPU time, wall time it is.
    bool cpuTime = false;
    // Set from another thread to stop the search early with Unknown; read as often as the clock.
    const std::atomic<bool>* cancel = nullptr;
    // Positions searched in the first move order before the search starts again from the root in
    // another; each later order gets as many again as all before it. Zero: one order only. The
    // packaged deals were proven within the first stretch, so they keep their solutions.
    std::uint64_t restartAfter = 200'000;
    // Cap of the visited-position table, 6 bytes a slot; once full the search gives up.
    std::size_t maxTableBytes = TranspositionTable::kDefaultMaxBytes;
    // Cut positions that tests prove lost: no order of events can put every card up, or (at the
    // start) cards wait on each other in a cycle. Off: only an exhausted search says Lost, for
    // cross-checks.
    bool lostCuts = true;
};

// Why a search ended without a verdict.
enum class Stop { None, States, Time, Memory, Cancelled };

struct SolveResult {
    Verdict verdict = Verdict::Unknown;
    Stop stop = Stop::None;
    // For Won: every action from the given position to four full foundations, stock taps included.
    std::vector<GameMove> moves;
    std::uint64_t states = 0;
    // Searches started from the root: 1, plus one per change of move order.
    int attempts = 0;
};

// Thoughtful Klondike (all cards known): builds down in alternating colours, any face-up run
// moves, only a King fills an empty column, foundations up by suit from the Ace, foundation cards
// may come back, the stock turns over 1 or 3 cards and the waste may be turned over without limit.
// Exhaustive depth-first search, so Lost is a proof; deterministic for a given state limit. A search
// that runs long starts again from the root with another move order, keeping every position it has
// fully searched, so a bad early choice costs a bounded share of the budget.
class Solver {
  public:
    explicit Solver(int drawCount, SolveLimits limits = {});

    SolveResult Solve(const Deal& deal);
    SolveResult Solve(const Table& table);

    int DrawCount() const { return drawCount_; }
    // Bytes the visited-position table holds after the last search.
    std::size_t TableBytes() const { return visited_.BytesUsed(); }

  private:
    int drawCount_;
    SolveLimits limits_;
    TranspositionTable visited_;
    // Answers of the test for lost positions, kept from one search to the next.
    std::vector<std::uint64_t> lostAnswers_;
};

}  // namespace solver
