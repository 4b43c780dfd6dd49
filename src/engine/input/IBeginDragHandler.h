#pragma once
// Implemented by a component that wants OnBeginDrag: the pointer pressed on this handler moved past the drag
// threshold.

#include "engine/input/PointerEventData.h"

namespace engine {

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
