#pragma once
// The card atlas: rank and suit signs (drawn white: the card tints them red or near black), the
// court pictures of face style 2 (full colour), the face, frame, shadow, and the empty-pile slots.
//
// Layout on a 90 x 130 card, in reference units (the atlas is drawn at kScale px per unit). The
// corner index is rank over suit in the card's left third: that strip is all an older waste card
// shows under the newer one in draw three, and the index also fits the 46-unit step of a tableau
// column.
//   rank "card_num_s1_{r}"            24 x 24 at (3, 3)     centred over the suit
//   small suit "card_color_s1_{s}_small" 16 x 16 at (7, 28)
//   big suit "card_color_s1_{s}_big"  54 x 54 centred at (45, 84)
//   court "card_color_s2_{s}_{r}"     80 x 90, drawn 71 x 80 at (9.5, 46), below the index
//   "card_face", "card_frame": nine-slice, stretched over the card
//   "card_shadow": nine-slice, the card rect grown by 4 units on every side, offset 2 units down

#include "AtlasPacker.h"

#include <string>

namespace artgen {

class CardArt {
  public:
    static constexpr double kScale = 4.0;  // 2x the largest card the layouts show (180 x 260 px)

    static void AddTo(AtlasPacker& atlas);
    static std::string RankText(int rank);  // "A", "2" ... "10", "J", "Q", "K"
    // A white rank glyph filling a box of w x h pixels (used for the UI letters too), left aligned
    // unless centred.
    static Sprite Rank(const std::string& name, int rank, int w, int h, bool centred = false);

  private:
    static Sprite SuitSign(const std::string& name, int suit, int px);
    static Sprite Face();
    static Sprite Frame(const std::string& name, const Color& color, double width);
    static Sprite Shadow();
    static Sprite Slot();
    static Sprite SlotMark(const std::string& name, bool recycle);
};

}  // namespace artgen
