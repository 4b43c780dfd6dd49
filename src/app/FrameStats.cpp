/*
 * Collects the update and draw milliseconds of each frame and turns them into a text report. Add
 * files a frame under the whole run, its phase and the latest mark, and notes the first frame in
 * the play phase, from which the longest and over-budget frames are tracked. Report then sorts
 * copies of the stored times, so it can be called without disturbing the run. FirstFrameShown has
 * to come before the first Add, which starts the simulated display time from its value.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace app {
namespace {

// Picks the nearest rank, with no interpolation; the 0.5 rounds the index. Ten values give index 5
// for p 0.5 (4.5 + 0.5) and index 9, the largest, for p 0.99 (8.91 + 0.5, cut to 9). The vector
// comes by value because sorting would lose the frame order SlowestFrames relies on.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

std::string Line(const std::string& what, const std::vector<double>& v) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "%s ms: p50 %.3f  p99 %.3f  max %.3f\n", what.c_str(),
                  Percentile(v, 0.5), Percentile(v, 0.99),
                  v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
    return buffer;
}

}  // namespace

// A repeated name opens a second section instead of extending the first.
void FrameStats::Mark(const std::string& name) {
    sections_.push_back({name, {}});
}

void FrameStats::Add(double updateMs, double drawMs, Phase phase) {
    auto add = [&](Times& times) {
        times.update.push_back(updateMs);
        times.draw.push_back(drawMs);
        times.frame.push_back(updateMs + drawMs);
    };
    // The whole run comes first: its size is the number of this frame, counted from 1, in the code
    // below.
    add(all_);
    // The phase is an unchecked index, so the enum's order must match kPhaseNames.
    add(phases_[std::size_t(phase)]);
    if (!sections_.empty()) add(sections_.back().times);
    // The first frame appears at launch plus its own work; each later one a display refresh or its work
    // after the one before, whichever is longer.
    displayMs_ += all_.update.size() == 1 ? firstFrameMs_ : std::max(updateMs + drawMs, 1000.0 / 60.0);
    // Latched once: a later return to play leaves the interactive frame as it was.
    if (phase == Phase::Play && interactiveFrame_ < 0) {
        interactiveFrame_ = long(all_.update.size());
        interactiveMs_ = Ms(Clock::now() - launch_);
        interactiveDisplayMs_ = displayMs_;
    }
    if (interactiveFrame_ > 0) NoteInteractiveFrame(updateMs, drawMs);
}

void FrameStats::NoteInteractiveFrame(double updateMs, double drawMs) {
    const double total = updateMs + drawMs;
    if (total > kFrameBudgetMs) ++overBudget_;
    // The strict comparison keeps the earlier of two equally long frames.
    if (longest_.frame < 0 || total > longest_.updateMs + longest_.drawMs)
        longest_ = {long(all_.update.size()), updateMs, drawMs};
}

// Which frames a pop-up or a move made slow: the slowest once interactive, listed by frame.
std::string FrameStats::SlowestFrames() const {
    std::vector<std::size_t> frames;
    // Frame numbers count from 1 and indices from 0, so the interactive frame itself is included.
    for (auto i = std::size_t(interactiveFrame_ - 1); i < all_.update.size(); ++i) frames.push_back(i);
    auto total = [&](std::size_t i) { return all_.update[i] + all_.draw[i]; };
    const auto kept = std::min(frames.size(), kSlowestListed);
    std::partial_sort(frames.begin(), frames.begin() + long(kept), frames.end(),
                      [&](std::size_t a, std::size_t b) { return total(a) > total(b); });
    frames.resize(kept);
    // Back from slowest first to the order in which they ran.
    std::sort(frames.begin(), frames.end());
    std::string line = "slowest frames once interactive:";
    for (std::size_t i : frames) {
        char item[40];
        std::snprintf(item, sizeof item, " %zu %.3f", i + 1, total(i));
        line += item;
    }
    return line + "\n";
}

std::string FrameStats::Report() const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char head[400];
    std::snprintf(head, sizeof head, "frames: %zu\nlaunch to first frame ms: %.1f\n", all_.update.size(),
                  firstFrameMs_);
    std::string report = head;
    if (interactiveFrame_ > 0) {
        // The run steps a virtual 60 Hz clock as fast as it can; the window waits for each frame.
        std::snprintf(
            head, sizeof head,
            "launch to interactive table: frame %ld, %.0f ms on a 60 Hz display (%.1f ms headless)\n",
            interactiveFrame_, interactiveDisplayMs_, interactiveMs_);
        report += head;
        std::snprintf(head, sizeof head,
                      "longest frame once interactive: frame %ld, %.3f ms (update %.3f + draw %.3f); "
                      "%ld frames over %.1f ms\n",
                      longest_.frame, longest_.updateMs + longest_.drawMs, longest_.updateMs, longest_.drawMs,
                      overBudget_, kFrameBudgetMs);
        report += head + SlowestFrames();
    }
    std::snprintf(head, sizeof head, "peak resident MB: %.1f\n", double(usage.ru_maxrss) / 1024.0);
    report += head;
    report += Line("update", all_.update) + Line("draw", all_.draw);
    for (std::size_t p = 0; p < phases_.size(); ++p) {
        if (phases_[p].update.empty()) continue;
        const std::string name = std::string("  ") + kPhaseNames[p] + " (" +
                                 std::to_string(phases_[p].update.size()) + " frames) ";
        report += Line(name + "update", phases_[p].update) + Line(name + "draw", phases_[p].draw);
    }
    for (const Section& section : sections_) {
        // A mark with no frame after it is left out.
        if (section.times.frame.empty()) continue;
        const std::string name =
            "  mark " + section.name + " (" + std::to_string(section.times.frame.size()) + " frames) ";
        report += Line(name + "update", section.times.update) + Line(name + "draw", section.times.draw) +
                  Line(name + "frame", section.times.frame);
    }
    return report;
}

}  // namespace app
