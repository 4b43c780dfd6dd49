#pragma once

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
    // Distinct positions the search may visit before it gives up with Unknown. Bounds the
    // transposition table too: at most 32 bytes per position.
    std::uint64_t maxStates = 2'000'000;
    // Leave out moves that provably cannot matter (twin destinations, early column emptying,
    // foundation cards coming down with nothing to take). Off: every legal move, for cross-checks.
    bool reductions = true;
};

struct SolveResult {
    Verdict verdict = Verdict::Unknown;
    // For Won: every action from the given position to four full foundations, stock taps included.
    std::vector<GameMove> moves;
    std::uint64_t states = 0;
};

// Thoughtful Klondike (all cards known): builds down in alternating colours, any face-up run
// moves, only a King fills an empty column, foundations up by suit from the Ace, foundation cards
// may come back, the stock turns over 1 or 3 cards and the waste may be turned over without limit.
// Exhaustive depth-first search, so Lost is a proof; deterministic for a given limit.
class Solver {
  public:
    explicit Solver(int drawCount, SolveLimits limits = {});

    SolveResult Solve(const Deal& deal);
    SolveResult Solve(const Table& table);

    int DrawCount() const { return drawCount_; }

  private:
    int drawCount_;
    SolveLimits limits_;
    TranspositionTable visited_;
};

}  // namespace solver
