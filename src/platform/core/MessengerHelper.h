#pragma once
// Lives for the whole app beside the Messenger and drops its non-permanent names when disabled,
// so listeners of a torn-down world are not called later.

#include "engine/Component.h"

namespace pz {

class MessengerHelper : public engine::Component {
  protected:
    void Awake() override;
    void OnDisable() override;
};

}  // namespace pz
