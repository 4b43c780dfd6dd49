#pragma once
// The card table as the solver reads it: every card known to the game, the face-down ones included,
// and the way back from a solver move to the cards and the pile it means on this table.

#include <optional>
#include <string>
#include <vector>

#include "solver/GameMove.h"
#include "solver/Table.h"

namespace table {
class Card;
class Stack;
class TableContext;
}  // namespace table

namespace flow {

struct TablePosition {
    solver::Table table;
    int drawCount = 1;
    // Equal for equal positions and only for them (draw count included): what the verdicts are
    // remembered by.
    std::string key;

    // None when the table is not a position of play: piles missing, a hidden card over a face-up
    // one, a foundation out of order, cards still on their way.
    static std::optional<TablePosition> Of(const table::TableContext& context, int drawCount);
    // A position given as the solver reads it, with its key.
    static TablePosition From(solver::Table table, int drawCount);
};

// A solver move on the game's table: the card with every card above it and the pile it goes to
// (the stock itself, with no cards, for a stock tap).
struct TableMove {
    std::vector<table::Card*> cards;
    table::Stack* destination = nullptr;
};

// None when the move does not fit the table as it lies now.
std::optional<TableMove> ToTableMove(const solver::GameMove& move, const table::TableContext& context);

}  // namespace flow
