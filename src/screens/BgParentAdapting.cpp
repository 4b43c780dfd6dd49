/*
 * Turns the safe area into anchors on the component's node, once.
 */
#include "screens/BgParentAdapting.h"

#include "engine/App.h"
#include "engine/Node.h"

namespace screens {

void BgParentAdapting::FitToSafeArea(engine::Node& node, const engine::Screen& screen) {
    if (screen.width <= 0 || screen.height <= 0) return;
    const engine::Rect safe = screen.SafeArea();
    const float w = float(screen.width), h = float(screen.height);
    // On a 1000 x 2000 screen, a safe area 1800 high starting at y 100 gives vertical anchors 0.05
    // and 0.95.
    node.SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

void BgParentAdapting::OnEnable() {
    if (done_) return;
    done_ = true;
    FitToSafeArea(node(), app().screen());
}

}  // namespace screens
