/*
 * Appends actions under a mutex and hands them out in one batch; the flag's change from empty to
 * filled triggers the wake-up, so a burst of pushes wakes the sleeper at most once per batch.
 */
#include "ads/core/AdEventQueue.h"

#include <utility>

namespace pz {

void AdEventQueue::Push(Action action) {
    std::lock_guard lock(mutex_);
    adEventsQueue.push_back(std::move(action));
    if (adEventsQueueEmpty.exchange(false, std::memory_order_acq_rel) && wakeUp_) wakeUp_();
}

std::vector<AdEventQueue::Action> AdEventQueue::TakeAll() {
    std::vector<Action> taken;
    std::lock_guard lock(mutex_);
    taken.swap(adEventsQueue);
    adEventsQueueEmpty.store(true, std::memory_order_release);
    return taken;
}

void AdEventQueue::SetWakeUp(std::function<void()> wakeUp) {
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

}  // namespace pz
