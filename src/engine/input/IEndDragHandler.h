#pragma once
// Implemented by a component that wants OnEndDrag: the drag ended; it comes after the release (OnPointerUp).

#include "engine/input/PointerEventData.h"

namespace engine {

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
