/*
 * Turns a press or drag into a value: ValueAt converts the pointer's place, Set clamps and stores
 * it, and Show updates the child nodes before listeners hear of it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Image.h"

namespace engine {

float Slider::ValueAt(Vector2 screenPoint) const {
    Vector2 local;
    const Rect r = node().rect();
    if (!node().ScreenPointToLocalPoint(screenPoint, local) || r.width <= 0) return value_;
    // Not clamped here: with r.x -100 and width 200, a local x of 50 gives 0.75 and 150 gives
    // 1.25.
    return (local.x - r.x) / r.width;
}

void Slider::OnBeginDrag(const PointerEventData& eventData) {
    OnDrag(eventData);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (IsInteractable()) SetValue(ValueAt(eventData.position));
}

void Slider::Set(float v, bool notify) {
    // NaN would slip through the clamp below, as its comparisons are false.
    if (!std::isfinite(v)) return;
    v = v < 0 ? 0.f : (v > 1 ? 1.f : v);
    if (v == value_) return;
    value_ = v;
    Show();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::Show() {
    if (Node* fill = node().Find(fillPath))
        if (auto* image = fill->GetComponent<Image>()) image->SetFillAmount(value_);
    if (Node* handle = node().Find(handlePath)) handle->SetAnchors({value_, 0.5f}, {value_, 0.5f});
}

}  // namespace engine
