/*
 * Turns the screen size, the reference resolution and the match factor into one scale. Canvas
 * reads it while laying out, and each setter here calls Refresh so the new scale shows at once.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    referenceResolution_ = resolution;
    Refresh();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = std::clamp(match, 0.f, 1.f);
    Refresh();
}

float CanvasScaler::ScaleFactor() const {
    const Screen& screen = app().screen();
    return ScaleFor({float(screen.width), float(screen.height)}, referenceResolution_, matchWidthOrHeight_);
}

float CanvasScaler::ScaleFor(Vector2 screenSize, Vector2 reference, float match) {
    // A degenerate screen or reference would give an infinite or zero scale; keep the layout as is.
    if (screenSize.x <= 0 || screenSize.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    // A 1440 by 1280 screen against 720 by 1280 gives logs 1 and 0; a match of 0.5 then gives
    // exp2(0.5), about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(match, 0.f, 1.f));
}

void CanvasScaler::Refresh() {
    if (auto* canvas = node().GetComponent<Canvas>()) canvas->UpdateLayout();
}

}  // namespace engine
