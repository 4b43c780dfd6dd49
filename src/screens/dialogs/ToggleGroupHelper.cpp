/*
 * Reads the group's own toggle list on every call and keeps no copy, so an index holds good only
 * until that list changes.
 */
#include "screens/dialogs/ToggleGroupHelper.h"

#include "engine/ui/ToggleGroup.h"

namespace screens {

std::vector<engine::Toggle*> ToggleGroupHelper::GetToggles(const engine::ToggleGroup& grp) {
    return grp.toggles();
}

engine::Toggle* ToggleGroupHelper::Get(const engine::ToggleGroup& grp, int index) {
    const auto toggles = grp.toggles();
    return index >= 0 && index < int(toggles.size()) ? toggles[std::size_t(index)] : nullptr;
}

int ToggleGroupHelper::Count(const engine::ToggleGroup& grp) {
    return int(grp.toggles().size());
}

}  // namespace screens
