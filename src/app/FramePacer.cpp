#include "app/FramePacer.h"

#include <algorithm>

#include "engine/Clock.h"

namespace app {

FramePacer::Wait FramePacer::Next(double idleFor, double spent, bool minimized) {
    const double shortest = minimized ? kMinimizedFrame : kFrame;
    // Busy: the next frame as soon as the frame rate allows. Input waits for it; it comes within a frame.
    if (idleFor <= shortest) return {std::max(0.0, shortest - spent), false};
    // Still: nothing needs a frame before idleFor, so nothing wakes the window earlier but input.
    return {std::max(0.0, idleFor - spent), true};
}

float FramePacer::Longest(double slept) {
    return engine::Clock::kMaxDeltaTime + float(std::max(0.0, slept));
}

}  // namespace app
