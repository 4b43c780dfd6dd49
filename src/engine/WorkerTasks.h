#pragma once
// Slow work the main thread hands off (decoding a picture, parsing a large document): each task runs
// on a worker thread of its own and its result is handed back on the main thread, through the app's
// main-thread queue, in a later frame. Closing the app waits for running tasks and drops their results.
//
//   auto parsed = std::make_shared<std::optional<Doc>>();
//   app.Service<WorkerTasks>().Run([parsed, text] { *parsed = Parse(text); },
//                                  [parsed] { Use(*parsed); });

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <thread>

namespace engine {

class App;

class WorkerTasks {
  public:
    explicit WorkerTasks(App& app) : app_(app) {}
    ~WorkerTasks();
    WorkerTasks(const WorkerTasks&) = delete;
    WorkerTasks& operator=(const WorkerTasks&) = delete;

    // `onWorker` runs on a worker; then `onMain` on the main thread, unless the app closed first.
    void Run(std::function<void()> onWorker, std::function<void()> onMain);
    // Tasks started whose `onMain` has not run yet.
    [[nodiscard]] int Pending() const { return shared_->pending; }

  private:
    struct Shared {
        std::atomic<bool> closing = false;
        int pending = 0;  // main thread only
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    };
    void JoinFinished();

    App& app_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::list<Worker> workers_;
};

}  // namespace engine
