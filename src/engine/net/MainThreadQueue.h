#pragma once
// Work handed to the main thread by other threads (a finished web request, a service's callback).
// Post may be called from any thread; the app pumps the queue once a frame on the main thread, at the
// start of the frame, so what arrives runs in a known place between frames.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    using Task = std::function<void()>;

    void Post(Task task);
    // Runs what was posted before the call, in posting order. Tasks posted while it runs wait for
    // the next pump, so a task that posts again cannot hold a frame forever.
    void Pump();
    [[nodiscard]] bool empty() const;
    [[nodiscard]] std::size_t size() const;
    // Called (from the posting thread) after every Post: lets a window asleep on its event queue wake.
    void SetWakeUp(std::function<void()> wakeUp);
    // Drops what was never run (the app is closing: its callbacks may name objects already gone).
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    std::function<void()> wakeUp_;
};

}  // namespace engine
