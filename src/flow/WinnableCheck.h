#pragma once
// Whether the game on the table can still be won. Each position handed in goes to the solver on a
// worker thread of its own; a newer position cancels the older search, and the answer comes back
// through the app's main-thread queue, so a search never holds a frame. Every search has a budget
// (positions, and in the window a wall time) and answers "unknown" rather than guess. Decided
// positions are remembered, so coming back to one (an undo) needs no new search, and the deepest
// position of the undo history proven winnable is known without one.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "flow/TablePosition.h"
#include "solver/GameMove.h"

namespace engine {
class MainThreadQueue;
}

namespace flow {

enum class Winnable { Unknown, Yes, No };

// What one search may spend. The window app keeps the wall time; a headless run sets it to zero so
// that only the position count decides and a script plays the same way on any machine.
struct WinnableBudget {
    std::uint64_t maxStates = 500'000;
    std::chrono::milliseconds maxTime{200};
    // The solver's table of visited positions, 6 bytes each.
    std::size_t maxTableBytes = std::size_t{16} << 20;
};

class WinnableCheck {
  public:
    WinnableCheck(engine::MainThreadQueue& queue, WinnableBudget budget);
    ~WinnableCheck();
    WinnableCheck(const WinnableCheck&) = delete;
    WinnableCheck& operator=(const WinnableCheck&) = delete;

    // The position on the table now, reached with `depth` records in the undo history. A position
    // already decided answers at once; any other starts a search and cancels the one running.
    void Check(TablePosition position, std::size_t depth);
    // The position on the table changes and is not in play yet (cards in flight): nothing to show,
    // and the search running is cancelled. What is known of the undo history stays.
    void Invalidate();
    // Nothing to show and nothing known of the undo history (the check is off, the table not in play).
    void Clear();
    // A new deal: positions of the last game will not come back.
    void Forget();

    [[nodiscard]] Winnable Current() const { return current_; }
    // The first move of a proven win from the current position.
    [[nodiscard]] const std::optional<solver::GameMove>& NextMove() const { return nextMove_; }
    // A search for the current position runs, or its answer waits for the main thread.
    [[nodiscard]] bool Pending() const { return requested_ != delivered_; }
    // The deepest undo depth below the current one whose position is proven winnable.
    [[nodiscard]] std::optional<std::size_t> LastWinnableDepth() const;
    // The key of the position checked at that depth, if any.
    [[nodiscard]] const std::string* KeyAtDepth(std::size_t depth) const;
    [[nodiscard]] Winnable Remembered(const std::string& key) const;
    // Searches started, for the measurements.
    [[nodiscard]] std::uint64_t Searches() const { return searches_; }

    // A search's answer for the current position has arrived (on the main thread). Answers from
    // memory do not call it.
    std::function<void(Winnable)> onVerdict;

  private:
    struct Job {
        std::uint64_t generation = 0;
        TablePosition position;
    };
    struct Answer {
        std::uint64_t generation = 0;
        std::string key;
        Winnable verdict = Winnable::Unknown;
        std::optional<solver::GameMove> next;
    };
    struct Known {
        Winnable verdict = Winnable::Unknown;
        std::optional<solver::GameMove> next;
    };
    // What the main thread and the worker share; the worker keeps it alive while it runs.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::optional<Job> job;
        bool quit = false;
        std::atomic<bool> cancel{false};
    };

    void StartWorker();
    static void Work(std::shared_ptr<Shared> shared, engine::MainThreadQueue& queue, WinnableBudget budget,
                     std::weak_ptr<WinnableCheck*> owner);
    void Deliver(const Answer& answer);

    engine::MainThreadQueue& queue_;
    WinnableBudget budget_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread worker_;
    // Answers posted by the worker find the check through this; gone with the check.
    std::shared_ptr<WinnableCheck*> self_ = std::make_shared<WinnableCheck*>(this);

    std::uint64_t requested_ = 0;  // generation of the position on the table
    std::uint64_t delivered_ = 0;
    std::uint64_t searches_ = 0;
    Winnable current_ = Winnable::Unknown;
    std::optional<solver::GameMove> nextMove_;
    std::unordered_map<std::string, Known> known_;
    std::vector<std::string> keysByDepth_;
    std::size_t depth_ = 0;
};

}  // namespace flow
