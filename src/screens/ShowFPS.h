#pragma once
// Development overlay: the measured frame rate in yellow, refreshed every half second of real time.

#include <chrono>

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

    // Counts one frame at `now` (seconds of real time); answers true when the rate was measured.
    bool CountFrame(float now);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    [[nodiscard]] float RealTime() const;

    engine::Text* text_ = nullptr;
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace screens
