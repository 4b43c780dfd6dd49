#pragma once
// Card backs "g_card_back_a_small_{n}": a white rim around the theme's pattern, card sized
// (90 x 130 units at the UI atlas scale).

#include "Sprite.h"
#include "ThemeStyle.h"

namespace artgen {

class BackArt {
  public:
    static Sprite Make(int number, double scale);
    // The pattern alone, filling w x h at the origin (also used by the thumbnails).
    static void Pattern(cairo_t* cr, const ThemeStyle& style, double w, double h, double unit);
};

}  // namespace artgen
