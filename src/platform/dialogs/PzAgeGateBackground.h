#pragma once
// The age slider's track: hands a click on it to the age gate it belongs to.

#include "engine/Component.h"
#include "engine/input/IPointerClickHandler.h"

namespace pz {

class PzAgeGateBackground : public engine::Component, public engine::IPointerClickHandler {
  public:
    void OnPointerClick(const engine::PointerEventData& eventData) override;
};

}  // namespace pz
