#pragma once
// Implemented by a component that wants OnDrag: every movement of the pointer during a drag.

#include "engine/input/PointerEventData.h"

namespace engine {

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
