#pragma once
// Sits beside a toggle group and reports which toggle is on by index (options and language lists).

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class ToggleGroup;
}

namespace screens {

class ToggleGroupExtension : public engine::Component {
  public:
    engine::WeakRef<engine::ToggleGroup> toggleGroup;
    // The index of the toggle now on (-1 when none).
    engine::UIEvent<int> onToggleChanged;

    // Only for an index below the toggle count: that toggle on, every other off.
    void SetToggleOn(int index);
    [[nodiscard]] int GetToggleOnIndex() const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void OnToggleValueChanged(bool isOn);
};

}  // namespace screens
