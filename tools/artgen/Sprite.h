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

    [[nodiscard]] bool IsNineSlice() const { return border.l || border.r || border.t || border.b; }
};

}  // namespace artgen
