#pragma once
// The ad core's queue of pending actions: items report from any thread, the main thread runs what
// arrived once a frame, in arrival order. Push only appends under the lock; TakeAll moves everything
// out under the lock, so the actions themselves run with the lock released.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace pz {

class AdEventQueue {
  public:
    using Action = std::function<void()>;

    // Any thread.
    void Push(Action action);
    // Main thread: everything queued so far, in arrival order; the queue is empty afterwards.
    [[nodiscard]] std::vector<Action> TakeAll();
    // adEventsQueueEmpty: a cheap look without the lock, for the per-frame check.
    [[nodiscard]] bool empty() const { return adEventsQueueEmpty.load(std::memory_order_acquire); }
    // Called, under the lock, when an action arrives at an empty queue: wakes a main thread that
    // sleeps while nothing happens. Cleared (null) before whatever it reaches goes away.
    void SetWakeUp(std::function<void()> wakeUp);

  private:
    mutable std::mutex mutex_;
    std::vector<Action> adEventsQueue;
    std::atomic<bool> adEventsQueueEmpty = true;
    std::function<void()> wakeUp_;
};

}  // namespace pz
