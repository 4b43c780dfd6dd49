/*
 * Keeps tweens and callbacks on one timeline and moves them all from a single play head. The
 * adding methods take a tween over through Adopt and place it through AddItem, which keeps the
 * items sorted and the length up to date. During playback RenderLoop turns a loop and a time into
 * a place on the timeline, and MoveChildren carries the items from the last place to the new one,
 * by way of CrossLoops when the loop has changed. lastLoop_ and lastLocal_ remember that last
 * place between calls.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

Sequence::Sequence() {
    SetEase(Ease::Linear);
}

// On false the callers return before touching the timeline, so a refused tween also leaves the
// start used by Join as it was.
bool Sequence::Adopt(const TweenPtr& tween) {
    if (!tween || tween.get() == this || tween->Is(Flag::Nested) || tween->Is(Flag::Killed)) {
        Log::Warning("Sequence: a tween that is empty, killed or already nested was not added");
        return false;
    }
    tween->Set(Flag::Nested, true);  // the manager drops it; this sequence drives it now
    return true;
}

void Sequence::AddItem(Item item) {
    // The span is read only here, so changing a child after it was added does not move the end of
    // the timeline.
    const double end = item.tween ? item.start + item.tween->SpanInSequence() : item.start;
    length_ = std::max(length_, end);
    // upper_bound puts the item after those with an equal start, so items at the same time keep
    // the order they were added in.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double start, const Item& i) { return start < i.start; });
    items_.insert(at, std::move(item));
}

Sequence& Sequence::Append(TweenPtr tween) {
    if (!Adopt(tween)) return *this;
    // Taken before AddItem makes length_ grow. After appending spans of 2 and 3, the second starts
    // at 2, and a Join then starts at 2 as well, not at 5.
    lastAppendStart_ = length_;
    AddItem({length_, std::move(tween), {}});
    return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
    if (!Adopt(tween)) return *this;
    AddItem({lastAppendStart_, std::move(tween), {}});
    return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr tween) {
    if (!Adopt(tween)) return *this;
    AddItem({std::max(0.f, at), std::move(tween), {}});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Only the length grows: the next Append starts after the gap, while Join still goes beside
    // the last appended tween.
    if (seconds > 0) length_ += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (seconds <= 0) return *this;
    // Every start moves by the same amount, so the items stay sorted.
    for (auto& item : items_) item.start += seconds;
    length_ += seconds;
    lastAppendStart_ += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    AddItem({length_, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    AddItem({std::max(0.f, at), nullptr, std::move(callback)});
    return *this;
}

void Sequence::RenderLoop(int loop, double within, bool fireCallbacks) {
    double local = within;
    if (ease() != Ease::Linear && length_ > 0) local = Evaluate(ease(), float(within / length_)) * length_;
    // Odd yoyo loops run the timeline from its end: with a length of 4, 1 second into such a loop
    // is place 3.
    if (loopType() == LoopType::Yoyo && loop % 2 == 1) local = length_ - local;
    if (lastLocal_ == kNothingRendered || loop == lastLoop_)
        MoveChildren(lastLocal_, local, fireCallbacks);
    else
        CrossLoops(loop, local, fireCallbacks);
    lastLoop_ = loop;
    lastLocal_ = local;
}

// Ends the loop the play head leaves, then enters the new one from its proper side.
void Sequence::CrossLoops(int loop, double local, bool fireCallbacks) {
    const bool forward = loop > lastLoop_;
    if (loopType() == LoopType::Yoyo) {
        const bool lastRanForward = lastLoop_ % 2 == 0;
        // The head turns at the far end when it leaves an even loop forwards or an odd one
        // backwards, otherwise at 0. The new loop goes on from that same point, so nothing has to
        // be reset.
        const double turn = (forward == lastRanForward) ? length_ : 0;
        MoveChildren(lastLocal_, turn, fireCallbacks);
        MoveChildren(turn, local, fireCallbacks);
        return;
    }
    if (forward) {
        MoveChildren(lastLocal_, length_, fireCallbacks);
        // Puts the children back to their start without callbacks, as this jump is not part of the
        // playback. The next move begins before 0, so timeline callbacks at time 0 run again in
        // each new loop.
        MoveChildren(length_, 0, false);
        MoveChildren(kNothingRendered, local, fireCallbacks);
    } else {
        MoveChildren(lastLocal_, 0, fireCallbacks);
        MoveChildren(0, length_, false);
        MoveChildren(length_, local, fireCallbacks);
    }
}

void Sequence::MoveChildren(double from, double to, bool fireCallbacks) {
    // Forwards goes in start order and backwards in reverse, so where two children drive the same
    // value, the later one wins going forwards and the earlier one when rewinding.
    if (to >= from) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            if (item.tween)
                MoveChild(item, to, fireCallbacks);
            else if (fireCallbacks && item.start > from && item.start <= to && item.callback && IsActive())
                item.callback();
        }
    } else {
        for (std::size_t i = items_.size(); i-- > 0;)
            if (items_[i].tween) MoveChild(items_[i], to, fireCallbacks);
    }
}

void Sequence::MoveChild(const Item& item, double to, bool fireCallbacks) {
    Tween& child = *item.tween;
    if (child.Is(Flag::Killed)) return;
    // Time within the child itself: with a start of 2 and a delay of 0.5, place 3 on the timeline
    // is position 0.5. For a child that has started, a negative value is clamped to 0 below, so
    // rewinding past it restores its start.
    double position = to - item.start - child.delay_;
    if (position < 0 && !child.Is(Flag::Started)) return;  // not reached yet: leaves its target alone
    const double length = child.FullLength();
    position = std::clamp(position, 0.0, length);
    // A child resting at either end is not rendered again and so does not overwrite what other
    // tweens do to the same target.
    if (child.Is(Flag::Rendered) && position == child.position_) return;
    child.EnsureStarted();
    child.RenderPosition(position, fireCallbacks);
    const bool atEnd = position >= length;
    if (fireCallbacks) {
        Fire(child.onUpdate_);
        // The flag keeps onComplete from repeating while the child rests at its end; moving off
        // the end clears it, so the next pass reports again. The child is not killed here, because
        // the timeline may still rewind or loop.
        if (atEnd && !child.Is(Flag::Completed)) {
            child.Set(Flag::Completed, true);
            const Callback onComplete = child.onComplete_;
            Fire(onComplete);
        }
    }
    if (!atEnd) child.Set(Flag::Completed, false);
}

void Sequence::OnKilled() {
    // The children's own onKill callbacks do not run. A nested sequence passes the kill on to its
    // children in the same way.
    for (auto& item : items_)
        if (item.tween) item.tween->KillSilently();
}

}  // namespace engine
