#pragma once
// Implemented by a component that wants OnScroll: the mouse wheel turned over it (scrollDelta in
// notches, y up: a turn away from the player is positive).

#include "engine/input/PointerEventData.h"

namespace engine {

class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& eventData) = 0;
};

}  // namespace engine
