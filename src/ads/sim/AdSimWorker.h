#pragma once
// The simulated network's own thread: every callback of the service runs here, as a phone's ads SDK
// calls back on its threads. The main thread decides, on the app's clock, that something happened
// and hands the callback over; Deliver returns once the callback has run, so by the next frame its
// effects (an event queued for the ad core, a task posted to the main thread) are in place and a
// headless run stays deterministic.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace pz::sim {

class AdSimWorker {
  public:
    AdSimWorker();
    ~AdSimWorker();
    AdSimWorker(const AdSimWorker&) = delete;
    AdSimWorker& operator=(const AdSimWorker&) = delete;

    // Runs `callback` on the worker thread and waits for it. A callback that throws is logged and
    // dropped; the worker carries on. Called on the worker thread itself, it runs at once.
    void Deliver(const std::function<void()>& callback);
    [[nodiscard]] std::thread::id threadId() const { return thread_.get_id(); }
    [[nodiscard]] std::uint64_t delivered() const;

  private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void()>* job_ = nullptr;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pz::sim
