/*
 * Switches a toggle and keeps its group informed. Membership follows the enabled state, and Set
 * settles the final value with the group before calling listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = group ? group->Weak<ToggleGroup>() : WeakRef<ToggleGroup>{};
    // A disabled toggle only remembers the group; OnEnable joins it later.
    if (!group || !isActiveAndEnabled()) return;
    group->RegisterToggle(*this);
    if (isOn_) group->NotifyToggleOn(*this);
}

void Toggle::OnEnable() {
    if (auto* group = group_.Get()) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnDisable() {
    if (auto* group = group_.Get()) group->UnregisterToggle(*this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    const bool was = isOn_;
    if (was == on) return;
    // Stored before the group is asked, because AnyTogglesOn reads it. Clicking off the only
    // toggle that is on finds none left, so the value returns to true and, equal to `was`, calls
    // no listener.
    isOn_ = on;
    ToggleGroup* group = group_.Get();
    if (group && group->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on stays on unless the group allows none.
        if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
            isOn_ = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    if (notify && isOn_ != was) onValueChanged.Invoke(isOn_);
}

}  // namespace engine
