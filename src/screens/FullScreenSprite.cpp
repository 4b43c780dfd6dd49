/*
 * Rescales a node from its current scale by how far the screen's shape departs from the design
 * ratio.
 */
#include "screens/FullScreenSprite.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "screens/UIControl.h"

namespace screens {

std::pair<float, float> FullScreenSprite::Band(const engine::Screen& screen, bool matchSafeArea) {
    if (!matchSafeArea || screen.height <= 0) return {0.f, 1.f};
    const engine::Rect safe = screen.SafeArea();
    const float h = float(screen.height);
    return {safe.y / h, (safe.y + safe.height) / h};
}

void FullScreenSprite::OnEnable() {
    if (done_) return;
    // Fit multiplies the scale already set, so a second run would compound it.
    done_ = true;
    Fit(app().screen());
}

void FullScreenSprite::Fit(const engine::Screen& screen) {
    if (screen.width <= 0 || screen.height <= 0) return;
    const float W = float(screen.width), H = float(screen.height);
    const auto [yMin, yMax] = Band(screen, matchSafeArea);
    const engine::Vector3 scale = node().localScale();
    // Above 1 for screens taller than 16:9: 1080 x 2400 gives 2.2222 / 1.7777778 = 1.25.
    const float stretch = H / W / kDesignRatio;
    if (W / H < UIControl::kNarrowAspect) {
        if (!matchHeight) return;
        const float newY = (yMax - yMin) * (scale.y * stretch);
        node().SetLocalScale({scale.x, newY, 1});
        const engine::Vector3 p = node().localPosition();
        // Equal margins give y 0. A band from 0.1 to 1 with newY 1.125 gives 0.1 * 0.5 * 1280 *
        // 1.125 / 100 = 0.72.
        node().SetLocalPosition({0, (yMin - (1 - yMax)) * 0.5f * kDesignHeight * newY / kUnitsPerPixel, p.z});
    } else {
        node().SetLocalScale({scale.x / stretch, scale.y, 1});
    }
}

}  // namespace screens
