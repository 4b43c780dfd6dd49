#pragma once
// Implemented by a component that wants OnPointerDown: the pointer went down on the handler's node or a child
// of it.

#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine
