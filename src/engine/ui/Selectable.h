#pragma once
// What buttons and toggles share: they react only while interactable, enabled, on an active node
// and not under a canvas group that switched interaction off (a dialog fading out).

#include "engine/Component.h"

namespace engine {

class Selectable : public Component {
  public:
    bool interactable = true;

    [[nodiscard]] bool IsInteractable() const;
};

}  // namespace engine
