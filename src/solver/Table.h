#pragma once

#include <array>
#include <vector>

#include "solver/Deal.h"

namespace solver {

// Any Klondike position with every card known: the solver's input.
struct Table {
    std::array<std::vector<int>, kColumns> columns;  // bottom card first
    std::array<int, kColumns> faceDown{};            // the lowest faceDown[c] cards of column c are hidden
    std::array<int, 4> foundation{};                 // cards on the foundation of each suit group
    // Stock and waste as one sequence in draw order: talon[0, drawn) is the waste (talon[drawn - 1]
    // the playable card), talon[drawn, size) the stock with talon[drawn] turned over next. Draws
    // never reorder it, and turning the waste over only sets drawn back to 0.
    std::vector<int> talon;
    int drawn = 0;

    static Table FromDeal(const Deal& deal);
};

}  // namespace solver
