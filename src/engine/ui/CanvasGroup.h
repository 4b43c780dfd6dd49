#pragma once
// Fades a whole subtree at once and can make it ignore the pointer (dialogs fade in and out with it).

#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
