/*
 * Holds a tween's settings, its playback state and the way from elapsed time to a rendered value.
 * Advance uses up the delay, moves position_ forwards or backwards and calls RenderPosition, which
 * splits the position into a loop and a time within it for the virtual RenderLoop. EnsureStarted
 * has to run before the first render, since it is what calls CaptureStart. Flags carry the state
 * between calls, and because user callbacks may restart or kill the tween, they are checked again
 * after callbacks have run.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {

// ---- settings

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count is stored as -1, for endless, and 0 is raised to 1.
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetTarget(Node& node) {
    Set(Flag::HasTarget, true);
    targetNode_ = node.Weak();
    targetNodeId_ = node.id();
    return *this;
}

Tween& Tween::SetTarget(Component& component) {
    // The node is recorded as well, so the tween counts as orphaned when either the component or
    // its node is gone.
    SetTarget(component.node());
    targetComponent_ = component.Weak();
    Set(Flag::HasComponentTarget, true);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnRewind(Callback callback) {
    onRewind_ = std::move(callback);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    Set(Flag::AutoKill, autoKill);
    return *this;
}

// ---- control

Tween& Tween::Pause() {
    Set(Flag::Playing, false);
    return *this;
}

Tween& Tween::Play() {
    if (!Is(Flag::Killed)) Set(Flag::Playing, true);
    return *this;
}

Tween& Tween::PlayForward() {
    Set(Flag::Backwards, false);
    return Play();
}

Tween& Tween::PlayBackwards() {
    Set(Flag::Backwards, true);
    return Play();
}

Tween& Tween::SetReversed(bool backwards) {
    Set(Flag::Backwards, backwards);
    return *this;
}

void Tween::Restart(bool includeDelay) {
    if (Is(Flag::Killed)) return;
    // Before the start nothing has been rendered, so there is nothing to put back. The rewind runs
    // no callbacks.
    if (Is(Flag::Started)) RenderPosition(0, false);
    Set(Flag::Completed, false);
    Set(Flag::Backwards, false);
    if (includeDelay) delayElapsed_ = 0;
    Set(Flag::Playing, true);
}

// With complete set, AutoKill is switched off around Complete, or FinishForward would kill the
// tween itself. Killed is set before the callback fires, so a Kill from inside it returns at once.
void Tween::Kill(bool complete) {
    if (Is(Flag::Killed)) return;
    if (complete) {
        const bool keep = Is(Flag::AutoKill);
        Set(Flag::AutoKill, false);  // killed below, once
        Complete();
        Set(Flag::AutoKill, keep);
        if (Is(Flag::Killed)) return;  // OnComplete killed it already
    }
    Set(Flag::Killed, true);
    Set(Flag::Playing, false);
    OnKilled();
    const Callback onKill = std::move(onKill_);  // runs once, even if it sets a new one
    Fire(onKill);
}

void Tween::Complete() {
    if (Is(Flag::Killed)) return;
    EnsureStarted();
    // An endless tween has an infinite FullLength, which RenderPosition could not turn into a loop
    // number, so a finite position is used instead.
    RenderPosition(std::isinf(FullLength()) ? EndOfCurrentLoop() : FullLength(), true);
    FinishForward();
}

void Tween::Goto(float time, bool andPlay) {
    if (Is(Flag::Killed)) return;
    EnsureStarted();
    double position = time < 0 ? 0 : time;
    if (position > FullLength()) position = FullLength();
    RenderPosition(position, false);
    // Cleared even when the position is the very end, so a tween that goes on playing finishes in
    // its next step and fires onComplete then.
    Set(Flag::Completed, false);
    Set(Flag::Playing, andPlay);
}

// ---- state

float Tween::Duration(bool includeLoops) const {
    return includeLoops ? float(FullLength()) : float(LoopLength());
}

bool Tween::TargetGone() const {
    // A tween that was never given a target cannot lose one.
    if (!Is(Flag::HasTarget)) return false;
    return !targetNode_ || (Is(Flag::HasComponentTarget) && !targetComponent_);
}

// ---- time

double Tween::FullLength() const {
    const int loops = EffectiveLoops();
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return LoopLength() * loops;
}

double Tween::EndOfCurrentLoop() const {
    const double length = LoopLength();
    if (length <= 0) return 0;
    auto loop = std::int64_t(std::floor(position_ / length));
    // A yoyo ends forwards, on an even loop.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) ++loop;
    return double(loop + 1) * length;
}

void Tween::Advance(float dt) {
    if (Is(Flag::Killed) || !Is(Flag::Playing)) return;
    // Checked before any rendering. The kill is silent, so onKill does not run for a target that
    // has disappeared.
    if (TargetGone()) {
        KillSilently();
        return;
    }
    if (Is(Flag::Backwards))
        AdvanceBackwards(dt);
    else
        AdvanceForward(dt);
}

void Tween::AdvanceForward(double dt) {
    if (!Is(Flag::Started)) {
        delayElapsed_ += dt;
        // With a delay of 0.5 and steps of 0.3, the first step only waits; the second brings the
        // sum to 0.6, and the 0.1 left over moves the tween, so no time is lost.
        if (delayElapsed_ + kEpsilon < delay_) return;
        dt = delayElapsed_ - delay_;  // what the delay did not use
        delayElapsed_ = delay_;
        EnsureStarted();
    }
    const double full = FullLength();
    double next = position_ + dt;
    const bool done = next + kEpsilon >= full;
    // Landing exactly on the end keeps rounding from leaving the value just short of its target.
    // An infinite length is never reached, so an endless tween does not finish here.
    if (done) next = full;
    RenderPosition(next, true);
    Fire(onUpdate_);
    if (done && !Is(Flag::Killed)) FinishForward();
}

void Tween::AdvanceBackwards(double dt) {
    if (!Is(Flag::Started)) {
        Set(Flag::Playing, false);  // nothing played yet, so nothing to rewind
        return;
    }
    double next = position_ - dt;
    const bool done = next <= kEpsilon;
    if (done) next = 0;
    RenderPosition(next, true);
    Fire(onUpdate_);
    // Reaching the start only stops the tween; AutoKill is not applied, so it can be played
    // forwards again.
    if (done && !Is(Flag::Killed)) {
        Set(Flag::Playing, false);
        Fire(onRewind_);
    }
}

void Tween::FinishForward() {
    // The flags are set before the callback runs, so a Restart or Play made inside it is not
    // undone afterwards.
    Set(Flag::Completed, true);
    Set(Flag::Playing, false);
    const Callback onComplete = onComplete_;  // the callback may replace itself
    Fire(onComplete);
    // The callback may have restarted or killed it.
    if (Is(Flag::AutoKill) && Is(Flag::Completed) && !Is(Flag::Playing) && !Is(Flag::Killed)) Kill();
}

void Tween::EnsureStarted() {
    if (Is(Flag::Started)) return;
    Set(Flag::Started, true);
    // Marks the delay as used up, also when Goto or Complete skips past it.
    delayElapsed_ = delay_;
    if (!TargetGone()) CaptureStart();
}

// With a length of 2 and 3 loops, position 5 is loop 2 at time 1. Position 6 is kept as loop 2 at
// time 2, the end of the last loop, rather than the start of a fourth.
void Tween::RenderPosition(double position, bool fireCallbacks) {
    position_ = position;
    Set(Flag::Rendered, true);
    const double length = LoopLength();
    const int loops = EffectiveLoops();
    int loop = 0;
    double within = position;
    if (length <= 0) {
        within = 0;
        // A tween without length goes straight to its last loop, so a yoyo of two loops still ends
        // back at its start value.
        loop = loops < 0 ? 0 : loops - 1;
    } else if (loops >= 0 && position >= length * loops) {
        loop = loops - 1;
        within = length;
    } else {
        loop = int(std::floor(position / length));
        within = position - loop * length;
    }
    RenderLoop(loop, within, fireCallbacks);
}

void Tween::RenderLoop(int loop, double within, bool) {
    if (TargetGone()) return;
    const double length = LoopLength();
    // Without a length there is nothing to divide by, and the loop counts as finished.
    float progress = length > 0 ? float(within / length) : 1.f;
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
    ApplyEased(Evaluate(ease_, progress));
}

// Does what Kill does without firing onKill. OnKilled still runs, which is how a sequence stops
// its children.
void Tween::KillSilently() {
    Set(Flag::Killed, true);
    Set(Flag::Playing, false);
    OnKilled();
}

void Tween::Fire(const Callback& callback) {
    if (callback) callback();
}

}  // namespace engine
