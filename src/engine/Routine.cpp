/*
 * Drives suspended coroutines one phase at a time. The promise records what a routine waits for,
 * TickRoutine compares that with the current phase, time and frame, and a resumed routine runs
 * until its next co_await records a new wait. Awaited routines form a chain of owned children that
 * is ticked from the innermost outwards.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/App.h"
#include "engine/Log.h"

namespace engine::detail {

RoutinePromise::~RoutinePromise() {
    // Destroying the child runs its promise's destructor too, so a whole chain of nested waits is
    // freed from the outermost routine.
    if (child) child.destroy();
}

void RoutinePromise::unhandled_exception() {
    // A failing routine ends; the player never sees the exception.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
    finished = true;
}

double CurrentAppTime() {
    App* app = App::Current();
    return app ? app->clock().time() : 0.0;
}

std::int64_t CurrentFrame() {
    App* app = App::Current();
    return app ? app->clock().frameCount() : 0;
}

void StartRoutineNow(RoutineHandle handle) {
    if (!handle || handle.done()) return;
    // Stamped before the first step runs, so an Update tick later in this same frame does not
    // resume the routine again.
    handle.promise().suspendedFrame = CurrentFrame();
    handle.resume();
}

namespace {

// Small tolerance so that a wait of 0.3 s on a 60 Hz clock resumes after 18 frames, not 19.
constexpr double kTimeEpsilon = 1e-6;

bool IsReady(const RoutinePromise& p, RoutinePhase phase, double now, std::int64_t frame) {
    switch (p.waitKind) {
        case WaitKind::EndOfFrame:
            return phase == RoutinePhase::EndOfFrame;
        case WaitKind::FixedStep:
            return phase == RoutinePhase::FixedStep;
        case WaitKind::Child:
            return false;
        default:
            break;
    }
    // This check comes before the frame count, so a wait of 0 frames begun in frame 10 still
    // resumes in frame 11.
    if (phase != RoutinePhase::Update || frame <= p.suspendedFrame) return false;
    switch (p.waitKind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return now + kTimeEpsilon >= p.resumeAtTime;
        case WaitKind::Frames:
            return frame >= p.resumeAtFrame;
        case WaitKind::Condition:
            return !p.condition || p.condition();
        default:
            return false;
    }
}

}  // namespace

double NextResumeTime(RoutineHandle handle, double now) {
    while (handle && !handle.done()) {
        const auto& p = handle.promise();
        if (p.finished) return now;
        if (p.waitKind == WaitKind::Seconds) return p.resumeAtTime;
        if (p.waitKind != WaitKind::Child) return now;
        handle = p.child;
    }
    return now;
}

bool TickRoutine(RoutineHandle handle, RoutinePhase phase, double now, std::int64_t frame) {
    if (!handle || handle.done()) return true;
    auto& p = handle.promise();
    if (p.finished) return true;
    if (p.waitKind == WaitKind::Child) {
        // A finished child lets the parent go on in this same tick, with no readiness check of its
        // own.
        if (!TickRoutine(p.child, phase, now, frame)) return false;
        p.child.destroy();
        p.child = {};
    } else if (!IsReady(p, phase, now, frame)) {
        return false;
    }
    // The old wait is cleared before resuming, because the next co_await writes its own wait into
    // these fields.
    p.waitKind = WaitKind::NextFrame;
    p.condition = nullptr;
    p.suspendedFrame = frame;
    handle.resume();
    return p.finished;
}

}  // namespace engine::detail
