#pragma once
// What the app knows of the device screen: size in pixels, density, safe area. The window app keeps it
// current; --screen, --dpi and --safe-area simulate a device.

#include "engine/Math.h"

namespace engine {

struct Screen {
    int width = 720;
    int height = 1280;
    float dpi = 320;
    // In pixels, origin at the bottom left as in world space; an empty rect means the whole screen.
    Rect safeArea{};

    [[nodiscard]] bool isLandscape() const { return width > height; }
    [[nodiscard]] Rect SafeArea() const {
        return safeArea.width > 0 && safeArea.height > 0 ? safeArea : Rect{0, 0, float(width), float(height)};
    }
};

}  // namespace engine
