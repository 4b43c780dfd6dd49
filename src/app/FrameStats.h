#pragma once
// Frame timings of a benchmark run: each frame's update and draw time, reported as percentiles for the
// whole run and for each phase of the table (dealing, play, auto-complete), with the time from launch
// to the first drawn frame, when the table first took input, the longest frame from then on, and the
// slowest frames by number, and the process's peak resident memory.

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "app/HarnessGame.h"

namespace app {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;
    using Phase = HarnessGame::Phase;

    explicit FrameStats(Clock::time_point launch) : launch_(launch) {}

    void Add(double updateMs, double drawMs, Phase phase);
    // The first frame is on screen now.
    void FirstFrameShown() {
        if (firstFrameMs_ < 0) firstFrameMs_ = Ms(Clock::now() - launch_);
    }
    // Later frames also count towards a section of that name (a script's "mark NAME"), reported on its own.
    void Mark(const std::string& name);
    [[nodiscard]] std::string Report() const;
    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

  private:
    void NoteInteractiveFrame(double updateMs, double drawMs);
    [[nodiscard]] std::string SlowestFrames() const;
    static constexpr std::size_t kSlowestListed = 8;
    struct Times {
        std::vector<double> update, draw, frame;  // frame: update and draw together
    };
    struct Section {
        std::string name;
        Times times;
    };
    static constexpr double kFrameBudgetMs = 1000.0 / 60.0;
    static constexpr std::array<const char*, 6> kPhaseNames{
        "loading", "deal", "play", "auto-complete", "win dialog", "calendar celebration"};

    Clock::time_point launch_;
    Times all_;
    std::array<Times, kPhaseNames.size()> phases_;
    std::vector<Section> sections_;
    double firstFrameMs_ = -1;
    double displayMs_ = 0;        // the run so far as a 60 Hz display shows it: no frame is shorter
    long interactiveFrame_ = -1;  // the first frame that ended with the table taking input
    double interactiveMs_ = -1;   // and the wall time of the headless run until then
    double interactiveDisplayMs_ = -1;
    // Frames from the interactive one on: the longest (update + draw) and how many missed a 60 Hz refresh.
    struct Longest {
        long frame = -1;
        double updateMs = 0, drawMs = 0;
    } longest_;
    long overBudget_ = 0;
};

}  // namespace app
