#pragma once
// Implemented by a component that wants OnPointerClick: press and release on the same object, without a drag.

#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
