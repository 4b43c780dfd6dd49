/*
 * Turns a deal into the solver's starting position, with foundations and waste still empty.
 */
#include "solver/Table.h"

namespace solver {

Table Table::FromDeal(const Deal& deal) {
    Layout layout = LayOut(deal);
    Table table;
    for (int c = 0; c < kColumns; ++c) {
        table.columns[c] = layout.columns[c];
        // Only the top card is face up: a column of 7 gets 6.
        table.faceDown[c] = static_cast<int>(layout.columns[c].size()) - 1;
    }
    table.talon = layout.stock;
    return table;
}

}  // namespace solver
