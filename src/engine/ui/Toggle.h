#pragma once
// An on/off switch. In a toggle group, turning one on turns the others off, and unless the group
// allows switching off, the one that is on cannot be clicked off.

#include "engine/WeakRef.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<bool> onValueChanged;

    [[nodiscard]] bool isOn() const { return isOn_; }
    // Calls onValueChanged when the value really changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    [[nodiscard]] ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Set(bool on, bool notify);

    bool isOn_ = false;
    WeakRef<ToggleGroup> group_;
};

}  // namespace engine
