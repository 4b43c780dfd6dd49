/*
 * Fits root canvases to the screen on enabling, every frame and whenever a factor is set. Each
 * path ends in UpdateLayout, which writes the whole rect afresh.
 */
#include "engine/ui/Canvas.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (auto* scaler = node().GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ScaleFactor();
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // Zero and negative factors are ignored, since UpdateLayout divides by the scale.
    if (factor > 0) scaleFactor_ = factor;
    UpdateLayout();
}

bool Canvas::isRootCanvas() const {
    // Disabled canvases above do not count.
    for (const Node* n = node().parent(); n; n = n->parent())
        if (auto* above = n->GetComponent<Canvas>(); above && above->enabled()) return false;
    return true;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    const Screen& screen = app().screen();
    const Vector2 screenSize{float(screen.width), float(screen.height)};
    const float scale = scaleFactor();
    Node& n = node();
    n.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    n.SetPivot({0.5f, 0.5f});
    n.SetLocalRotation(0);
    n.SetLocalScale({scale, scale, 1});
    // At scale 2 a 1440 by 2560 screen gives 720 by 1280 units, which the node's scale doubles
    // back.
    n.SetSizeDelta(screenSize / scale);
    n.SetPosition({screenSize / 2, n.localPosition().z});
}

void Canvas::UpdateRootCanvases(App& app) {
    for (Canvas* canvas : app.FindObjectsOfType<Canvas>())
        if (canvas->enabled()) canvas->UpdateLayout();
}

}  // namespace engine
