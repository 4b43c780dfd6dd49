#pragma once
// Development overlay: the measured frame rate in yellow, refreshed every half second.
//
// Time comes from the app's clock, which the window feeds with real frame times: the rate shown is the
// real one there, while headless runs and tests, which step the clock by hand, draw the same overlay
// however slowly the machine runs them.

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace screens {

class ShowFPS : public engine::Component {
  public:
    float f_UpdateInterval = 0.5f;
    float f_LastInterval = 0;
    int i_Frames = 0;
    float f_Fps = 0;

    // Counts one frame at `now` (seconds of app time); answers true when the rate was measured.
    bool CountFrame(float now);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    [[nodiscard]] float Now() const;

    engine::Text* text_ = nullptr;
};

}  // namespace screens
