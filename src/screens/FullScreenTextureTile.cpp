/*
 * Resizes a tiled node once, sharing the band and design ratio of FullScreenSprite but leaving
 * scale and position alone.
 */
#include "screens/FullScreenTextureTile.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "screens/FullScreenSprite.h"
#include "screens/UIControl.h"

namespace screens {

void FullScreenTextureTile::OnEnable() {
    if (done_) return;
    done_ = true;
    Fit(app().screen());
}

void FullScreenTextureTile::Fit(const engine::Screen& screen) {
    if (screen.width <= 0 || screen.height <= 0) return;
    const float W = float(screen.width), H = float(screen.height);
    const auto [yMin, yMax] = FullScreenSprite::Band(screen, matchSafeArea);
    const engine::Vector2 size = node().size();
    const float stretch = H / W / FullScreenSprite::kDesignRatio;
    if (W / H < UIControl::kNarrowAspect) {
        // A height of 10 at stretch 1.25 with a band of 0.1 to 1 becomes 0.9 * 10 * 1.25 = 11.25.
        if (matchHeight) node().SetSize({size.x, (yMax - yMin) * size.y * stretch});
    } else {
        // Here stretch divides: 0.75 turns a width of 6 into 8, whatever the two match flags say.
        node().SetSize({size.x / stretch, size.y});
    }
}

}  // namespace screens
