#pragma once
// Frame timings of a benchmark run: each frame's update and draw time, reported as percentiles, with
// the time from launch to the first drawn frame and the process's peak resident memory.

#include <chrono>
#include <string>
#include <vector>

namespace app {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FrameStats(Clock::time_point launch) : launch_(launch) {
        update_.reserve(4096), draw_.reserve(4096);
    }

    void Add(double updateMs, double drawMs);
    // The first frame is on screen now.
    void FirstFrameShown() {
        if (firstFrameMs_ < 0) firstFrameMs_ = Ms(Clock::now() - launch_);
    }
    [[nodiscard]] std::string Report() const;
    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

  private:
    Clock::time_point launch_;
    std::vector<double> update_, draw_;
    double firstFrameMs_ = -1;
};

}  // namespace app
