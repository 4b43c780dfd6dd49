/*
 * Applies the masks on a node and its ancestors, by walking up to the root: a point must lie
 * inside each active one, and clip rects are intersected.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {
namespace {

bool HasEnabledMask(const Node& n) {
    for (auto* mask : n.GetComponents<RectMask2D>())
        if (mask->enabled()) return true;
    return false;
}

}  // namespace

bool RectMask2D::IsVisibleAt(const Node& node, Vector2 screenPoint) {
    for (const Node* n = &node; n; n = n->parent())
        if (n->activeInHierarchy() && HasEnabledMask(*n) && !n->ContainsScreenPoint(screenPoint))
            return false;
    return true;
}

std::optional<Rect> RectMask2D::ClipRect(const Node& node) {
    // Stays empty when no enabled mask is found, which differs from a rect of zero size.
    std::optional<Rect> clip;
    for (const Node* n = &node; n; n = n->parent()) {
        if (!HasEnabledMask(*n)) continue;
        const Rect r = n->WorldRect();
        if (!clip) {
            clip = r;
            continue;
        }
        const float x0 = std::max(clip->xMin(), r.xMin()), y0 = std::max(clip->yMin(), r.yMin());
        const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
        // Masks spanning 0 to 100 and 150 to 200 give a width of -50, raised to 0.
        clip = Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    return clip;
}

}  // namespace engine
