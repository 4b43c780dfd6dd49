#pragma once
// The app's clock. The window app feeds it real frame times; tests and the headless runner step it by
// hand, so "wait 0.3 s" costs nothing in a test. Time is sampled once per frame, so every routine and
// tween of a frame sees the same now.

#include <cstdint>

namespace engine {

class Clock {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;  // fixed steps run at 50 Hz
    static constexpr float kMaxDeltaTime = 0.25f;    // a stalled frame never jumps the game further

    // Starts a new frame that lasted `dt` seconds, clamped to [0, longest]. A frame after a sleep the
    // app asked for (nothing moved meanwhile) may be longer than kMaxDeltaTime: it covers the sleep.
    void BeginFrame(float dt, float longest = kMaxDeltaTime) {
        if (dt < 0) dt = 0;
        if (dt > longest) dt = longest;
        deltaTime_ = dt;
        time_ += dt;
        ++frameCount_;
    }

    [[nodiscard]] float deltaTime() const { return deltaTime_; }
    [[nodiscard]] double time() const { return time_; }  // seconds since the app started
    [[nodiscard]] std::int64_t frameCount() const { return frameCount_; }

  private:
    float deltaTime_ = 0;
    double time_ = 0;
    std::int64_t frameCount_ = 0;
};

}  // namespace engine
