#pragma once
// Implemented by a component that wants OnPointerUp: the pointer that went down on this handler was released,
// wherever it is.

#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
