#pragma once
// The table's size in reference units, kept in the portrait frame in ShareData: the screen in that
// frame, the largest reference side, the table size fixed once by the game screen, and the deck.

#include <vector>

#include "flow/MyOrientation.h"
#include "table/Card.h"

namespace flow {

class TableSize {
  public:
    // Room the game screen keeps free around the table, in reference units.
    struct Insets {
        int left = 0, right = 0, top = 0, bottom = 0;
    };

    // The screen in pixels in the portrait frame: landscape swaps the sides.
    [[nodiscard]] static int ScreenWidth();
    [[nodiscard]] static int ScreenHeight();
    [[nodiscard]] static int GetMaxReferenceScreenSzie();
    // Portrait takes left and right from the width; landscape takes top and bottom from it. Auto
    // changes nothing.
    static void SetGameTableSize(MyOrientation orientation, Insets offset);
    // Every table card's description in card-id order.
    [[nodiscard]] static std::vector<table::Card::Data> GetCardDataList();
};

}  // namespace flow
