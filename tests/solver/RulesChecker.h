#pragma once

#include <array>
#include <string>
#include <vector>

#include "solver/Deal.h"
#include "solver/GameMove.h"
#include "solver/Table.h"

namespace solvertest {

// A plain model of the game table, written from the game's rules and independent of the solver:
// fifteen piles (seven columns, four foundations, three waste piles, the stock), the stock tap with
// its three waste piles and the waste refill after every action. Replays solver moves one by one.
class RulesChecker {
  public:
    RulesChecker(const solver::Deal& deal, int drawCount);
    RulesChecker(const solver::Table& table, int drawCount);

    // False, with the reason, when the game would not allow the action.
    bool Apply(const solver::GameMove& move, std::string& why);
    bool IsWon() const;

    struct Card {
        int id;
        bool up;
    };
    const std::vector<Card>& Pile(int index) const { return piles_[index]; }

  private:
    bool TapStock(std::string& why);
    bool MoveCards(const solver::GameMove& move, std::string& why);
    bool Accepts(int pile, int card, std::size_t movingCount) const;
    void RefillWaste();

    int drawCount_;
    std::array<std::vector<Card>, 15> piles_;
};

// Replays a whole solution; empty when it wins, else what went wrong and where.
std::string ReplayProblem(RulesChecker checker, const std::vector<solver::GameMove>& moves);

}  // namespace solvertest
