#pragma once
// Sits on the card's animated element: the flip and shake clips end with events that land here.

#include <functional>

#include "engine/Component.h"

namespace table {

class UICardAnimCallback : public engine::Component {
  public:
    std::function<void()> shakeCallback;
    std::function<void()> flipCallback;

    // Event handlers named by the clips' end events.
    void OnShakeStop();
    void OnFlipStop();
};

}  // namespace table
