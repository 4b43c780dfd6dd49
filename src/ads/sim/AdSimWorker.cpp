/*
 * Runs callbacks on one dedicated thread while the caller blocks. Deliver puts a pointer in the
 * single slot job_ and wakes Run, which calls it, empties the slot and raises finished_ to release
 * the caller.
 */
#include "ads/sim/AdSimWorker.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace pz::sim {
namespace {

void RunGuarded(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[AdSim] a callback threw: ") + e.what());
    } catch (...) {
        engine::Log::Error("[AdSim] a callback threw");
    }
}

}  // namespace

// thread_ is declared last, so the mutex and conditions Run uses exist before it starts.
AdSimWorker::AdSimWorker() : thread_([this] { Run(); }) {}

AdSimWorker::~AdSimWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void AdSimWorker::Deliver(const std::function<void()>& callback) {
    if (!callback) return;
    // A nested delivery runs in place; waiting here would block the thread it waits for.
    if (std::this_thread::get_id() == thread_.get_id()) {
        RunGuarded(callback);
        return;
    }
    std::unique_lock lock(mutex_);
    // One hand-over at a time: a second caller waits for the worker to be free.
    done_.wait(lock, [this] { return job_ == nullptr; });
    job_ = &callback;
    // The slot is free, so the next job to finish is this one: after 4, it waits for 5.
    const std::uint64_t ticket = finished_ + 1;
    wake_.notify_all();
    done_.wait(lock, [this, ticket] { return finished_ >= ticket; });
}

std::uint64_t AdSimWorker::delivered() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void AdSimWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || job_ != nullptr; });
        if (job_ == nullptr) return;  // stopping with nothing handed over
        const std::function<void()>* job = job_;
        // Unlocked, so the callback may itself call delivered().
        lock.unlock();
        RunGuarded(*job);
        lock.lock();
        job_ = nullptr;
        ++finished_;
        done_.notify_all();
    }
}

}  // namespace pz::sim
