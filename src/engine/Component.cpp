/*
 * Keeps a component's enabled state and hosts its routines, from first step to destruction.
 * StartRoutine takes over a coroutine and runs its first step at once; TickRoutines resumes the
 * rest in later passes. Stopping only marks an entry, and the coroutine frame is destroyed once
 * tickDepth_ is back at zero, so a running step can stop itself. The app is told of enabling, new
 * hosts and destruction, and does the queued work later.
 */
#include "engine/Component.h"

#include <algorithm>
#include <limits>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {
// Counts from 1, so 0 stays the empty id. Ids are unique across the components of one thread.
std::uint64_t NextRoutineId() {
    static thread_local std::uint64_t last = 0;
    return ++last;
}
}  // namespace

Component::~Component() {
    // Routines go first: destructors of their locals still find the weak references to this
    // component alive.
    KillRoutines();
    *alive_ = false;
}

App& Component::app() const {
    return node_->app();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && node_ && node_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (node_) app().MarkChanged();
    if (node_ && enabled) app().ActivityChanged();
    if (!node_ || !node_->activeInHierarchy() || destroying_) return;
    // The flag flips before the callback, so an OnEnable that calls SetEnabled(false) gets its
    // OnDisable at once and the pair stays matched.
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
        if (!started_) app().QueueStart(this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::Destroy() {
    if (destroying_) return;
    destroying_ = true;
    app().QueueDestroy(this);
    app().MarkChanged();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!node_ || !node_->activeInHierarchy() || destroying_) {
        Log::Warning("routine not started: its host '" + (node_ ? node_->name() : std::string("?")) +
                     "' is inactive");
        return {};
    }
    // From here routines_ owns the coroutine, and DestroyStoppedRoutines must destroy it.
    auto handle = routine.release();
    const RoutineId id{NextRoutineId()};
    if (routines_.empty()) app().RoutineHostAdded();
    routines_.push_back({id, handle, false});
    ++tickDepth_;  // the first step may stop routines of this component, its own included
    detail::StartRoutineNow(handle);
    --tickDepth_;
    bool running = false;
    // Searched again by id, because the first step may have started others and moved the vector's
    // entries.
    for (auto& r : routines_)
        if (r.id == id) {
            if (handle.promise().finished) r.stopped = true;
            running = !r.stopped;
        }
    // Started from inside a tick, the depth goes 1, 2, 1, so nothing is erased here and the outer
    // loop's index stays valid; that tick cleans up at its end.
    if (tickDepth_ == 0) DestroyStoppedRoutines();
    return running ? id : RoutineId{};
}

void Component::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) r.stopped = true;
    if (tickDepth_ == 0) DestroyStoppedRoutines();
}

void Component::StopAllRoutines() {
    for (auto& r : routines_) r.stopped = true;
    if (tickDepth_ == 0) DestroyStoppedRoutines();
}

bool Component::IsRoutineRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id && !r.stopped; });
}

std::size_t Component::runningRoutineCount() const {
    return std::size_t(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r.stopped; }));
}

void Component::TickRoutines(detail::RoutinePhase phase, double now, std::int64_t frame) {
    if (routines_.empty()) return;
    ++tickDepth_;
    // Index loop: a routine may start others on this component while it runs.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        // The handle is copied and the entry indexed afresh afterwards: a push_back during the
        // step may reallocate routines_.
        const auto handle = routines_[i].handle;
        if (detail::TickRoutine(handle, phase, now, frame)) routines_[i].stopped = true;
        if (destroyed_) break;
    }
    --tickDepth_;
    if (tickDepth_ == 0) DestroyStoppedRoutines();
}

double Component::NextRoutineWake(double now) const {
    double wake = std::numeric_limits<double>::infinity();
    for (const auto& r : routines_)
        if (!r.stopped) wake = std::min(wake, detail::NextResumeTime(r.handle, now));
    return wake;
}

void Component::DestroyStoppedRoutines() {
    // Moved out first: destroying a frame may run destructors that touch this list.
    std::vector<detail::RoutineHandle> dead;
    std::erase_if(routines_, [&](HostedRoutine& r) {
        if (!r.stopped) return false;
        dead.push_back(r.handle);
        return true;
    });
    // The entries are already gone from routines_, so a destructor that stops routines cannot
    // destroy the same handle twice.
    for (auto h : dead) h.destroy();
}

void Component::KillRoutines() {
    for (auto& r : routines_) r.stopped = true;
    if (tickDepth_ == 0) DestroyStoppedRoutines();
}

}  // namespace engine
