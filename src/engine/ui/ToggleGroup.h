#pragma once
// Keeps at most one of its toggles on. Toggles join when they are enabled with this group set and
// leave when disabled; toggles() lists them in the order they joined.

#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // `toggle` is now on: every other toggle of the group goes off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    [[nodiscard]] bool AnyTogglesOn() const;
    // The toggles that are on.
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    [[nodiscard]] Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    [[nodiscard]] std::vector<Toggle*> toggles() const;
    // Without switching off allowed, one toggle is on: the first one when none is.
    void EnsureValidState();

  protected:
    void Start() override { EnsureValidState(); }

  private:
    std::vector<WeakRef<Toggle>> toggles_;
};

}  // namespace engine
