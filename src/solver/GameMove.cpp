/*
 * Renders a player action as short text.
 */
#include "solver/GameMove.h"

namespace solver {

std::string ToString(const GameMove& move) {
    // A tap's card and pile fields are ignored.
    if (move.kind == GameMove::Kind::StockTap) return "tap";
    return std::to_string(move.card) + ":" + std::to_string(move.from) + ">" + std::to_string(move.to);
}

}  // namespace solver
