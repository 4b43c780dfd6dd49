#pragma once
// Shows a toggle's state: the child "On" while the toggle on the same node is on, the child "Off"
// while it is off. Either child may be missing.

#include "engine/Component.h"
#include "engine/WeakRef.h"

namespace engine {
class Node;
class Toggle;
}  // namespace engine

namespace screens {

class ToggleGraphic : public engine::Component {
  protected:
    void Start() override;
    // Polled, so a toggle set without notifying its listeners still shows right.
    void Update() override;

  private:
    engine::WeakRef<engine::Toggle> toggle_;
    engine::WeakRef<engine::Node> on_, off_;
};

}  // namespace screens
