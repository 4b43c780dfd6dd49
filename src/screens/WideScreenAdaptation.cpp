/*
 * Moves and scales the listed nodes once, by how much wider the screen is than the narrow aspect.
 * Adapt multiplies the current positions and scales, so a second call would compound; done_ keeps
 * later enables from doing that.
 */
#include "screens/WideScreenAdaptation.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "screens/UIControl.h"

namespace screens {

void WideScreenAdaptation::OnEnable() {
    if (done_) return;
    done_ = true;
    const engine::Screen& screen = app().screen();
    // The lower bound of 1 avoids dividing by a zero height.
    Adapt(float(screen.width) / float(std::max(1, screen.height)));
}

void WideScreenAdaptation::Adapt(float aspect) {
    const float k = aspect / UIControl::kNarrowAspect;
    if (k <= 1) return;
    engine::Log::Info("WideScreenAdaptation");
    for (const auto& ref : buttonObjects)
        if (engine::Node* n = ref.Get()) {
            // At aspect 0.75, k is 1.333, so x = 300 becomes 400.
            const engine::Vector3 p = n->localPosition();
            n->SetLocalPosition({k * p.x, p.y, 0});
        }
    const float s = std::min(k, UIControl::kMaxRate);
    for (const auto& ref : slotObjects)
        if (engine::Node* n = ref.Get()) {
            const engine::Vector3 p = n->localPosition();
            n->SetLocalPosition({k * p.x, s * p.y, 0});
            const engine::Vector3 scale = n->localScale();
            n->SetLocalScale({scale.x * s, scale.y * s, scale.z * s});
        }
}

}  // namespace screens
