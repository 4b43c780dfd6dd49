/*
 * Moves one current clip along with the frame clock and writes its track values into nodes. Play
 * looks up one weak target per track and samples time 0; later Updates advance the time, sample,
 * then fire the events just passed. Handlers may call back into the player, so a change of clip or
 * position alters playId_, and FireEvents compares it after each call to tell Update to leave the
 * new state alone.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Animation::AddClip(AnimationClip clip) {
    const std::string name = clip.name();
    const bool replacingCurrent = current_ && current_->name() == name;
    clips_.insert_or_assign(name, std::move(clip));
    // Targets pair with tracks by index, so new tracks under the current name need a fresh lookup.
    // The time and the playing state carry on.
    if (replacingCurrent) {
        current_ = &clips_.at(name);
        BindTargets();
    }
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

bool Animation::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Log::Warning("Animation: no clip named " + name + " on " + node().name());
        return false;
    }
    if (playing_ && current_ == &it->second) return true;
    current_ = &it->second;
    ++playId_;
    BindTargets();
    time_ = 0;
    lastEventTime_ = -1;
    playing_ = true;
    startedFrame_ = app().clock().frameCount();
    Sample(0);
    return true;
}

void Animation::Rewind() {
    if (!current_) return;
    ++playId_;
    time_ = 0;
    lastEventTime_ = -1;
    Sample(0);
}

void Animation::Stop() {
    playing_ = false;
    ++playId_;
}

bool Animation::IsPlaying(const std::string& name) const {
    return isPlaying() && current_->name() == name;
}

void Animation::SetEventHandler(std::string functionName, std::function<void()> handler) {
    handlers_.insert_or_assign(std::move(functionName), std::move(handler));
}

void Animation::Update() {
    if (!isPlaying()) return;
    app().RequestFrameIn(0);  // a clip's events and still stretches need every frame too
    if (startedFrame_ == app().clock().frameCount()) return;
    const float length = current_->length();
    float next = time_ + app().clock().deltaTime();
    // A looping clip of length 0 neither wraps nor ends; the length check also keeps fmod from
    // dividing by zero.
    const bool looped = current_->loop() && length > 0 && next >= length;
    const bool ended = !current_->loop() && next >= length;
    if (ended) next = length;
    // The end of the round is sampled and its events fired before wrapping. With length 1, time
    // 0.9 and a frame of 0.3, events up to 1 run, next becomes 0.2, and lastEventTime_ = -1 lets
    // events from 0 to 0.2 run below.
    if (looped) {
        Sample(length);
        if (!FireEvents(lastEventTime_, length)) return;
        next = std::fmod(next, length);
        lastEventTime_ = -1;
    }
    time_ = next;
    Sample(time_);
    if (!FireEvents(lastEventTime_, time_)) return;
    lastEventTime_ = time_;
    if (ended) playing_ = false;
}

// A missing node still gets an empty entry, which keeps targets_ in step with the tracks.
void Animation::BindTargets() {
    targets_.clear();
    if (!current_) return;
    for (const auto& track : current_->tracks()) {
        Node* target = track.path.empty() ? &node() : node().Find(track.path);
        if (!target) Log::Warning("Animation " + current_->name() + ": no node at " + track.path);
        targets_.push_back(target ? target->Weak() : WeakRef<Node>());
    }
}

void Animation::Sample(float time) {
    const auto& tracks = current_->tracks();
    for (std::size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
        Node* target = targets_[i].Get();
        if (!target) continue;
        const float v = tracks[i].Sample(time);
        // Read anew for each track, so an x track and a y track on the same node add up instead of
        // undoing each other.
        Vector3 p = target->localPosition();
        Vector3 s = target->localScale();
        switch (tracks[i].property) {
            case AnimationClip::Property::PositionX:
                target->SetLocalPosition({v, p.y, p.z});
                break;
            case AnimationClip::Property::PositionY:
                target->SetLocalPosition({p.x, v, p.z});
                break;
            case AnimationClip::Property::ScaleX:
                target->SetLocalScale({v, s.y, s.z});
                break;
            case AnimationClip::Property::ScaleY:
                target->SetLocalScale({s.x, v, s.z});
                break;
            case AnimationClip::Property::Rotation:
                target->SetLocalRotation(v);
                break;
            case AnimationClip::Property::Alpha:
                if (auto* graphic = target->GetComponent<Graphic>()) graphic->SetAlpha(v);
                break;
        }
    }
}

// The open lower bound keeps an event from running twice: one at 0.3 runs for (0.2, 0.3] and not
// for (0.3, 0.4]. After a change of playId_ the loop must end, as events may belong to a clip that
// is no longer current.
bool Animation::FireEvents(float from, float to) {
    const std::uint64_t id = playId_;
    const auto& events = current_->events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].time <= from || events[i].time > to) continue;
        auto handler = handlers_.find(events[i].functionName);
        if (handler == handlers_.end() || !handler->second) {
            Log::Debug("Animation " + current_->name() + ": no handler for " + events[i].functionName);
            continue;
        }
        const auto call = handler->second;  // a handler may replace handlers
        call();
        if (id != playId_) return false;  // the handler played or stopped something
    }
    return true;
}

}  // namespace engine
