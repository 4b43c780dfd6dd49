/*
 * Holds weak references to its toggles and enforces the one-on rule together with Toggle::Set,
 * which calls back into the group whenever a member changes. Loops run over the copy from
 * toggles(), so listeners may change the membership meanwhile.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> live;
    for (auto& t : toggles_)
        if (Toggle* toggle = t.Get()) live.push_back(toggle);
    return live;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    const auto all = toggles();
    if (std::find(all.begin(), all.end(), &toggle) == all.end()) toggles_.push_back(toggle.Weak<Toggle>());
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Clears out references whose toggle is gone as well.
    std::erase_if(toggles_, [&toggle](const WeakRef<Toggle>& t) { return !t.Get() || t.Get() == &toggle; });
}

// `toggle` must already be on: each other toggle asks AnyTogglesOn while switching off, and would
// turn itself back on if it found none.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (Toggle* other : toggles()) {
        if (other == &toggle) continue;
        if (sendCallback)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles())
        if (t->isOn()) on.push_back(t);
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    const auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff;
    // Without this, the last toggle to go off would switch itself back on in Toggle::Set.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    const auto all = toggles();
    if (!allowSwitchOff && !AnyTogglesOn() && !all.empty()) all.front()->SetIsOn(true);
    const auto on = ActiveToggles();
    // With several on, the one that joined first wins.
    if (on.size() > 1) NotifyToggleOn(*on.front());
}

}  // namespace engine
