#pragma once
// Sits on the card's animated element: the flip and shake clips end with events that land here.

#include <functional>

#include "engine/Component.h"

namespace engine {
class Animation;
}

namespace table {

class UICardAnimCallback : public engine::Component {
  public:
    std::function<void()> shakeCallback;
    std::function<void()> flipCallback;

    // Function names of the clips' end events.
    static constexpr const char* SHAKE_STOP_EVENT = "OnShakeStop";
    static constexpr const char* FLIP_STOP_EVENT = "OnFlipStop";

    // Routes the player's end events to the handlers below (the player sits on the same element).
    void Bind(engine::Animation& animation);

    void OnShakeStop();
    void OnFlipStop();
};

}  // namespace table
