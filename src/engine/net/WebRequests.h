#pragma once
// The app's web requests (app.Service<WebRequests>()): each GET runs with libcurl on a worker thread,
// within its timeouts, size cap and redirect limit, and its result is handed to the callback on the
// main thread through the app's main-thread queue. Closing the app cancels what is still running.
//
//   app.Service<WebRequests>().Get({.url = address}, [](const WebResponse& r) { ... });

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <thread>

#include "engine/net/WebRequest.h"
#include "engine/net/WebResponse.h"

namespace engine {

class App;

class WebRequests {
  public:
    using Callback = std::function<void(const WebResponse&)>;
    // Runs on the worker after the exchange, before the callback is handed to the main thread: the place
    // for slow work on the answer (checking, decoding, writing a file), so it never costs a frame.
    using WorkerStep = std::function<void(WebResponse&)>;

    explicit WebRequests(App& app);
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Starts the request; `done` runs on the main thread in a later frame, whatever the outcome.
    void Get(WebRequest request, Callback done);
    // The same, with `onWorker` run on the worker thread once the answer is in.
    void Get(WebRequest request, WorkerStep onWorker, Callback done);
    // Requests started whose callback has not run yet.
    [[nodiscard]] int InFlight() const { return shared_->inFlight; }

    // The exchange itself, on the calling thread (workers call it; so can tools).
    [[nodiscard]] static WebResponse Perform(const WebRequest& request, const std::atomic<bool>& cancelled);

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    };
    void JoinFinished();

    // Shared with the workers and the tasks they post, which may outlive this object by a moment.
    struct Shared {
        std::atomic<bool> cancelled = false;
        int inFlight = 0;  // main thread only
    };

    App& app_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::list<Worker> workers_;
};

}  // namespace engine
