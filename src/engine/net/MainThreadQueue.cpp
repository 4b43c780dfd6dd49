/*
 * Passes tasks from posting threads to the pumping one through a vector under a mutex; tasks and
 * the wake-up run with the mutex released, so they may use the queue themselves.
 */
#include "engine/net/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(Task task) {
    std::function<void()> wakeUp;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        wakeUp = wakeUp_;
    }
    if (wakeUp) wakeUp();
}

void MainThreadQueue::Pump() {
    std::vector<Task> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(tasks_);
    }
    for (auto& task : ready)
        if (task) task();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::SetWakeUp(std::function<void()> wakeUp) {
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

void MainThreadQueue::Clear() {
    // Declared outside the lock's block, so the tasks and what they captured are destroyed after
    // the mutex is released.
    std::vector<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
}

}  // namespace engine
