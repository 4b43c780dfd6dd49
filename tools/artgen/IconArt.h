#pragma once
// UI icons. Glyph icons ("icon_undo", "icon_hint", ...) are white so a button can tint them;
// badges and rewards ("icon_crown", "icon_star", the medals, the wand) are drawn in colour.
// Every icon is drawn in a 48 x 48 unit box.

#include "AtlasPacker.h"

namespace artgen {

class IconArt {
  public:
    static void AddTo(AtlasPacker& atlas, double scale);
};

}  // namespace artgen
