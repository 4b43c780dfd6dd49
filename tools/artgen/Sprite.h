#pragma once
// One named picture waiting to be packed, with its nine-slice border and pivot.

#include "Color.h"
#include "Surface.h"

#include <memory>
#include <string>

namespace artgen {

struct Border {
    int l = 0, r = 0, t = 0, b = 0;
};

struct Sprite {
    std::string name;
    std::unique_ptr<Surface> image;
    Border border{};  // all zero: not a nine-slice
    double pivotX = 0.5, pivotY = 0.5;
    // Sprites of different groups never share an atlas page: a page loads when one of its sprites is
    // first drawn, so pictures shown one at a time (a card back) or only together (the theme
    // thumbnails) keep the pages the game needs at launch small. Empty: the shared pages.
    std::string group;

    [[nodiscard]] bool IsNineSlice() const { return border.l || border.r || border.t || border.b; }
};

}  // namespace artgen
