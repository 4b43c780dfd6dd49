#pragma once
// One tween: a value driven from where it is to a target over a duration, with an ease, a delay and
// loops. Tweens are made by the DO* functions of Tweens.h, which answer a tween already playing; the
// app's TweenManager advances it from the next frame on and drops it when it is killed.
//
// Time: Elapsed() runs from 0 to Duration() (all loops, without the delay). The delay is waited once,
// before the first start; start values are read when the tween actually starts, after the delay.
// A tween completes exactly when its time is used up: the time it did not need is not lost, so chains
// and sequences never drift from the clock.
//
// Callbacks run after the value of that moment has been applied. A tween may be killed, and new tweens
// made, from inside any callback. A tween whose target node or component is destroyed is killed
// silently (no callback runs: the objects they would touch are gone).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/WeakRef.h"
#include "engine/tween/Ease.h"

namespace engine {

class Node;
class Component;
class Sequence;
class TweenManager;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    using Callback = std::function<void()>;

    Tween() = default;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings
    Tween& SetEase(Ease ease);  // = Ease::OutQuad (sequences: Linear)
    Tween& SetDelay(float seconds);
    // `loops` is the number of plays in all (1 = once); -1 plays forever. Inside a sequence an
    // endless tween plays once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTarget(Node& node);
    Tween& SetTarget(Component& component);  // the component and, through it, its node
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnRewind(Callback callback);  // played backwards back to its start
    // With auto-kill (the default) a completed tween is killed; without, it stays, paused at its end,
    // and can be played backwards or restarted.
    Tween& SetAutoKill(bool autoKill);

    // ---- control
    Tween& Pause();
    Tween& Play();  // resumes in the current direction
    Tween& PlayForward();
    Tween& PlayBackwards();
    Tween& SetReversed(bool backwards);  // the direction Play() uses
    void Restart(bool includeDelay = true);
    // Ends the tween. With complete, it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (of the current loop for an endless tween) and runs OnComplete.
    void Complete();
    // Jumps to `time` (0..Duration(), delay excluded) without running callbacks; plays on from there
    // when `andPlay`, else pauses.
    void Goto(float time, bool andPlay = false);

    // ---- state
    [[nodiscard]] bool IsActive() const { return !Is(Flag::Killed); }
    [[nodiscard]] bool IsPlaying() const { return !Is(Flag::Killed) && Is(Flag::Playing); }
    [[nodiscard]] bool IsComplete() const { return Is(Flag::Completed); }
    [[nodiscard]] bool IsBackwards() const { return Is(Flag::Backwards); }
    // One loop, or all loops (infinity for an endless tween); never the delay.
    [[nodiscard]] float Duration(bool includeLoops = true) const;
    [[nodiscard]] float Delay() const { return delay_; }
    [[nodiscard]] float Elapsed() const { return float(position_); }
    [[nodiscard]] int Loops() const { return loops_; }
    [[nodiscard]] bool IsNested() const { return Is(Flag::Nested); }

  protected:
    // Reads start values; called once, when the tween starts.
    virtual void CaptureStart() {}
    // Applies the eased progress of a value tween.
    virtual void ApplyEased(float /*eased*/) {}
    // Renders position `within` (0..loop length) of loop `loop`. Value tweens ease and apply.
    virtual void RenderLoop(int loop, double within, bool fireCallbacks);
    virtual void OnKilled() {}
    [[nodiscard]] virtual double LoopLength() const { return duration_; }
    [[nodiscard]] bool TargetGone() const;

    void SetDurationSeconds(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }
    [[nodiscard]] Ease ease() const { return ease_; }
    [[nodiscard]] LoopType loopType() const { return loopType_; }

  private:
    friend class Sequence;
    friend class TweenManager;

    static constexpr double kEpsilon = 1e-6;  // float frame times summed in double

    // The play state, one set of flags: what a tween is doing, where it stands and what it targets.
    enum class Flag : std::uint16_t {
        AutoKill = 1 << 0,
        Playing = 1 << 1,
        Backwards = 1 << 2,
        Started = 1 << 3,   // start values read
        Rendered = 1 << 4,  // drawn at position_ at least once
        Completed = 1 << 5,
        Killed = 1 << 6,
        Nested = 1 << 7,  // driven by a sequence, not the manager
        HasTarget = 1 << 8,
        HasComponentTarget = 1 << 9,
    };
    using Flags = std::uint16_t;
    [[nodiscard]] bool Is(Flag flag) const { return (flags_ & Flags(flag)) != 0; }
    void Set(Flag flag, bool on) { flags_ = on ? Flags(flags_ | Flags(flag)) : Flags(flags_ & ~Flags(flag)); }

    // ---- driven by the manager (top level) or by a sequence (nested)
    void Advance(float dt);
    void AdvanceForward(double dt);
    void AdvanceBackwards(double dt);
    void EnsureStarted();
    void RenderPosition(double position, bool fireCallbacks);
    void FinishForward();
    void KillSilently();
    [[nodiscard]] int EffectiveLoops() const { return Is(Flag::Nested) && loops_ < 0 ? 1 : loops_; }
    [[nodiscard]] double FullLength() const;  // infinity for endless
    [[nodiscard]] double SpanInSequence() const { return delay_ + FullLength(); }
    [[nodiscard]] double EndOfCurrentLoop() const;
    static void Fire(const Callback& callback);

    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0;
    float duration_ = 0;
    int loops_ = 1;
    Flags flags_ = Flags(Flags(Flag::AutoKill) | Flags(Flag::Playing));
    double delayElapsed_ = 0;
    double position_ = 0;
    std::int64_t createdFrame_ = -1;  // the frame it was made in; it counts from the next one
    std::uint64_t targetNodeId_ = 0;
    WeakRef<Node> targetNode_;
    WeakRef<Component> targetComponent_;
    Callback onComplete_, onKill_, onUpdate_, onRewind_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
