/*
 * Translates between the toggles of a group and plain indices. Awake finds the group and Start
 * listens to each toggle registered by then. A toggle turning on makes the component scan the
 * group afresh and raise onToggleChanged with the index it finds.
 */
#include "screens/dialogs/ToggleGroupExtension.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "screens/dialogs/ToggleGroupHelper.h"

namespace screens {

void ToggleGroupExtension::Awake() {
    auto* group = node().GetComponent<engine::ToggleGroup>();
    if (!group) {
        // A template without its group is a build mistake; the rest of the dialog still works.
        engine::Log::Error("ToggleGroup is null!");
        return;
    }
    toggleGroup = group->Weak<engine::ToggleGroup>();
}

void ToggleGroupExtension::Start() {
    engine::ToggleGroup* group = toggleGroup.Get();
    if (!group) return;
    // The list is read once here, so a toggle that joins the group later raises no event.
    for (engine::Toggle* toggle : ToggleGroupHelper::GetToggles(*group))
        toggle->onValueChanged.AddListener([self = Weak<ToggleGroupExtension>()](bool isOn) {
            if (auto* extension = self.Get()) extension->OnToggleValueChanged(isOn);
        });
}

void ToggleGroupExtension::OnToggleValueChanged(bool isOn) {
    // A toggle going off raises nothing; the index reported is that of the first toggle found on.
    if (isOn) onToggleChanged.Invoke(GetToggleOnIndex());
}

void ToggleGroupExtension::SetToggleOn(int index) {
    engine::ToggleGroup* group = toggleGroup.Get();
    if (!group || index >= ToggleGroupHelper::Count(*group)) return;
    const auto toggles = ToggleGroupHelper::GetToggles(*group);
    // Index 1 of three toggles sets off, on, off in that order. A negative index passes the check
    // above and matches none, so each toggle is told to go off.
    for (int i = 0; i < int(toggles.size()); ++i) toggles[std::size_t(i)]->SetIsOn(i == index);
}

int ToggleGroupExtension::GetToggleOnIndex() const {
    engine::ToggleGroup* group = toggleGroup.Get();
    if (!group) return -1;
    const auto toggles = ToggleGroupHelper::GetToggles(*group);
    for (int i = 0; i < int(toggles.size()); ++i)
        if (toggles[std::size_t(i)]->isOn()) return i;
    return -1;
}

}  // namespace screens
