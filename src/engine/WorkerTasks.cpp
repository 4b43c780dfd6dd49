/*
 * Gives each task a thread of its own and keeps the thread object in a list until it can be
 * joined: at a later Run once the task has finished, otherwise in the destructor.
 */
#include "engine/WorkerTasks.h"

#include <SDL.h>

#include "engine/App.h"

namespace engine {

WorkerTasks::~WorkerTasks() {
    shared_->closing = true;
    for (auto& worker : workers_)
        if (worker.thread.joinable()) worker.thread.join();
}

void WorkerTasks::Run(std::function<void()> onWorker, std::function<void()> onMain) {
    JoinFinished();
    ++shared_->pending;
    Worker& worker = workers_.emplace_back();
    // The lambda shares ownership of shared_, so a result still queued when WorkerTasks is
    // destroyed can read closing and lower pending.
    worker.thread = std::thread([shared = shared_, finished = worker.finished, &queue = app_.mainThread(),
                                 onWorker = std::move(onWorker), onMain = std::move(onMain)]() mutable {
        if (!shared->closing && onWorker) onWorker();
        SDL_TLSCleanup();  // the error text SDL keeps per thread (the decoders set it)
        queue.Post([shared, onMain = std::move(onMain)] {
            --shared->pending;
            if (!shared->closing && onMain) onMain();
        });
        *finished = true;
    });
}

void WorkerTasks::JoinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
