#pragma once
// A timeline of tweens and callbacks, itself a tween (it can be delayed, looped, nested, killed).
// Append places a tween at the end; Join runs it beside the last appended one; Insert at a time.
// Children are driven from the sequence's own time, so a chain of steps ends exactly when the sum of
// its durations has passed. A child's delay counts inside the sequence. A tween added to a sequence
// belongs to it and is no longer updated on its own.
// Callbacks of the timeline run when the play head passes them forwards.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
  public:
    Sequence();

    Sequence& Append(TweenPtr tween);
    Sequence& Join(TweenPtr tween);
    Sequence& Insert(float at, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

  protected:
    void RenderLoop(int loop, double within, bool fireCallbacks) override;
    void OnKilled() override;
    [[nodiscard]] double LoopLength() const override { return length_; }

  private:
    struct Item {
        double start = 0;
        TweenPtr tween;                  // or
        std::function<void()> callback;  // a timeline callback
    };

    bool Adopt(const TweenPtr& tween);
    void AddItem(Item item);
    void MoveChildren(double from, double to, bool fireCallbacks);
    void MoveChild(const Item& item, double to, bool fireCallbacks);
    void CrossLoops(int loop, double local, bool fireCallbacks);

    std::vector<Item> items_;  // by start time; equal starts keep their order
    double length_ = 0;
    double lastAppendStart_ = 0;
    int lastLoop_ = 0;
    double lastLocal_ = kNothingRendered;
    static constexpr double kNothingRendered = -1;  // before the start, so callbacks at 0 run
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
