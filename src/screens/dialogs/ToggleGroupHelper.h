#pragma once
// Indexed access to the toggles registered with a group, in the order they joined.

#include <vector>

namespace engine {
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace screens {

class ToggleGroupHelper {
  public:
    [[nodiscard]] static std::vector<engine::Toggle*> GetToggles(const engine::ToggleGroup& grp);
    // None when index is out of range.
    [[nodiscard]] static engine::Toggle* Get(const engine::ToggleGroup& grp, int index);
    [[nodiscard]] static int Count(const engine::ToggleGroup& grp);
};

}  // namespace screens
