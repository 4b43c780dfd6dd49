/*
 * Keeps the app's top-level tweens and advances them from a late frame hook. New tweens go
 * straight into tweens_, or into added_ while a pass is running, and join after it. Killing only
 * flags a tween; the end of the next pass erases it, so callbacks may kill and create tweens
 * freely while the list is being walked.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Log.h"

namespace engine {

TweenManager::TweenManager() {
    if (App* app = App::Current()) Attach(*app);
}

TweenManager::~TweenManager() {
    // The hook's lambda captures this, so it must not outlive the manager.
    if (app_) app_->RemoveFrameHook(hookId_);
}

TweenManager& TweenManager::For(App& app) {
    auto& manager = app.Service<TweenManager>();
    if (!manager.app_) manager.Attach(app);
    if (manager.app_ != &app)
        Log::Error("TweenManager: made while another app was current; its tweens do not run");
    return manager;
}

void TweenManager::Attach(App& app) {
    app_ = &app;
    hookId_ = app.AddFrameHook(App::FramePhase::Late, [this] { Update(app_->clock().deltaTime()); });
    tweens_.reserve(64);
    added_.reserve(16);
}

void TweenManager::Add(const TweenPtr& tween) {
    if (!tween || tween->Is(Tween::Flag::Killed)) return;
    tween->createdFrame_ = app_ ? app_->clock().frameCount() : -1;
    (updating_ ? added_ : tweens_).push_back(tween);
}

void TweenManager::Update(float dt) {
    const std::int64_t frame = app_ ? app_->clock().frameCount() : -1;
    updating_ = true;
    bool moved = false;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // A raw pointer is enough: during the pass Add writes to added_ and nothing is erased, so
        // tweens_ keeps its elements in place.
        Tween* tween = tweens_[i].get();
        if (tween->Is(Tween::Flag::Nested) || tween->createdFrame_ == frame) continue;
        // Read before Advance, so a tween that finishes in this very pass still gets its last
        // value drawn.
        moved = moved || tween->IsPlaying();
        tween->Advance(dt);
    }
    updating_ = false;
    std::erase_if(tweens_,
                  [](const TweenPtr& t) { return t->Is(Tween::Flag::Killed) || t->Is(Tween::Flag::Nested); });
    for (auto& tween : added_) tweens_.push_back(std::move(tween));
    added_.clear();
    // Tweens also write plain fields (a canvas group's alpha), which no setter reports.
    const bool playing =
        std::any_of(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return t->IsPlaying(); });
    if (app_ && (moved || playing)) app_->MarkChanged();
}

template <class Match>
int TweenManager::KillMatching(Match match, bool complete) {
    // Both lists are searched, since a tween made during the pass waits in added_. The size is
    // read anew each round, so a matching tween that a callback appends is killed and counted too.
    int killed = 0;
    for (auto* list : {&tweens_, &added_})
        for (std::size_t i = 0; i < list->size(); ++i) {
            TweenPtr tween = (*list)[i];  // a callback may add tweens to the list
            if (tween->Is(Tween::Flag::Killed) || tween->Is(Tween::Flag::Nested) || !match(*tween)) continue;
            tween->Kill(complete);
            ++killed;
        }
    return killed;
}

int TweenManager::KillTweens(const Node& target, bool complete) {
    return KillMatching(
        [&](const Tween& t) {
            // The id alone is not enough: the weak reference must also still point to a living
            // node.
            return t.Is(Tween::Flag::HasTarget) && t.targetNodeId_ == target.id() && t.targetNode_;
        },
        complete);
}

int TweenManager::KillTweens(const Component& target, bool complete) {
    return KillMatching([&](const Tween& t) { return t.targetComponent_.Get() == &target; }, complete);
}

std::size_t TweenManager::activeCount() const {
    // Killed tweens stay listed until a pass erases them, so they are filtered out here; paused
    // ones count.
    auto live = [](const TweenPtr& t) { return !t->Is(Tween::Flag::Killed) && !t->Is(Tween::Flag::Nested); };
    return std::size_t(std::count_if(tweens_.begin(), tweens_.end(), live) +
                       std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace engine
