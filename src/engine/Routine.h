#pragma once
// Routines: C++20 coroutines hosted by a component and ended with it.
//
//   Routine Klondike::DealRoutine() {
//       for (...) { DealOneCard(column); co_await Wait(0.01f); }
//   }
//   StartRoutine(DealRoutine());
//
// A started routine runs its first step at once, up to its first co_await. The app resumes it when
// what it waits for has happened: seconds of app time, a number of frames, the end of the frame,
// the next fixed step, a condition, or another routine (`co_await OtherRoutine();`). A routine never
// resumes twice in the frame it suspended in, except at that frame's end or fixed step when it asked
// for those.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Routine;

namespace detail {

enum class WaitKind { NextFrame, Seconds, Frames, EndOfFrame, FixedStep, Condition, Child };
enum class RoutinePhase { Update, FixedStep, EndOfFrame };

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

struct RoutinePromise {
    WaitKind waitKind = WaitKind::NextFrame;
    double resumeAtTime = 0;
    std::int64_t resumeAtFrame = 0;
    std::int64_t suspendedFrame = 0;
    std::function<bool()> condition;
    RoutineHandle child;  // owned while waiting on it
    bool finished = false;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        finished = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception();
    ~RoutinePromise();
};

// Resumes `handle` if what it waits for has happened in this phase. Answers true once it has finished.
bool TickRoutine(RoutineHandle handle, RoutinePhase phase, double now, std::int64_t frame);
// The app time at which a suspended routine (or the routine it waits on) can next resume: its wait's
// end for seconds, `now` for every other wait (they are checked each frame).
double NextResumeTime(RoutineHandle handle, double now);
// Runs the first step of a routine that has not started yet.
void StartRoutineNow(RoutineHandle handle);
double CurrentAppTime();
std::int64_t CurrentFrame();

}  // namespace detail

class Routine {
  public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineHandle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool valid() const { return bool(handle_); }
    [[nodiscard]] bool finished() const { return !handle_ || handle_.promise().finished; }
    detail::RoutineHandle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine starts it at once and resumes the awaiting one when it has finished.
    bool await_ready() {
        detail::StartRoutineNow(handle_);
        return finished();
    }
    void await_suspend(detail::RoutineHandle parent) {
        auto& p = parent.promise();
        p.waitKind = detail::WaitKind::Child;
        p.child = release();
    }
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    detail::RoutineHandle handle_;
};

inline Routine detail::RoutinePromise::get_return_object() {
    return Routine(RoutineHandle::from_promise(*this));
}

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::int64_t frames = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) {
        auto& p = h.promise();
        p.waitKind = kind;
        p.resumeAtTime = CurrentAppTime() + seconds;
        p.resumeAtFrame = CurrentFrame() + frames;
        p.condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await Wait(0.3f): resume in the first frame at least 0.3 s of app time later.
inline detail::WaitAwaiter Wait(float seconds) {
    return {detail::WaitKind::Seconds, seconds, 0, {}};
}
// co_await WaitFrames(n): resume n frames later (1 = the next frame).
inline detail::WaitAwaiter WaitFrames(int frames) {
    return {detail::WaitKind::Frames, 0, frames, {}};
}
inline detail::WaitAwaiter NextFrame() {
    return {detail::WaitKind::NextFrame, 0, 0, {}};
}
inline detail::WaitAwaiter WaitEndOfFrame() {
    return {detail::WaitKind::EndOfFrame, 0, 0, {}};
}
inline detail::WaitAwaiter WaitFixedStep() {
    return {detail::WaitKind::FixedStep, 0, 0, {}};
}
// Resumes in the first later frame in which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {detail::WaitKind::Condition, 0, 0, std::move(condition)};
}

}  // namespace engine
