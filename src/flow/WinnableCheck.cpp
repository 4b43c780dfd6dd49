/*
 * Runs the solver on a worker thread and keeps its verdicts by position key. Check answers from
 * memory or leaves a job in the single slot of the shared state; Work takes it, solves it and
 * posts the answer to the queue, where Deliver records it and shows it if it is still wanted. The
 * mutex guards the slot and the quit flag. The worker never touches the counters, the remembered
 * verdicts or the undo keys, so these need no lock.
 */
#include "flow/WinnableCheck.h"

#include "engine/net/MainThreadQueue.h"
#include "solver/Solver.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace flow {
namespace {

Winnable FromVerdict(solver::Verdict verdict) {
    switch (verdict) {
        case solver::Verdict::Won:
            return Winnable::Yes;
        case solver::Verdict::Lost:
            return Winnable::No;
        case solver::Verdict::Unknown:
            break;
    }
    return Winnable::Unknown;
}

// The search yields to everything else the app does: waking it never takes the main thread's core.
void LowerThisThreadsPriority() {
#if defined(__linux__)
    // Linux keeps a nice value for each thread, so passing the thread id lowers the worker alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace

WinnableCheck::WinnableCheck(engine::MainThreadQueue& queue, WinnableBudget budget)
    : queue_(queue), budget_(budget) {}

WinnableCheck::~WinnableCheck() {
    {
        // Setting quit under the mutex keeps it from falling between the worker's test and its
        // sleep, where the notify would be lost and the join would hang.
        std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
        shared_->cancel = true;
    }
    shared_->wake.notify_one();
    if (worker_.joinable()) worker_.join();
}

void WinnableCheck::Check(TablePosition position, std::size_t depth) {
    ++requested_;
    depth_ = depth;
    // This also cuts off deeper keys: going from depth 7 back to 4 leaves 5 entries. Depths
    // skipped on the way up hold empty keys, which the lookups treat as not checked.
    keysByDepth_.resize(depth + 1);
    keysByDepth_[depth] = position.key;
    if (const auto known = known_.find(position.key); known != known_.end()) {
        current_ = known->second.verdict;
        nextMove_ = known->second.next;
        delivered_ = requested_;
        // Whatever runs now is for a position the player has left.
        std::lock_guard lock(shared_->mutex);
        shared_->job.reset();
        shared_->cancel = true;
        return;
    }
    current_ = Winnable::Unknown;
    nextMove_.reset();
    ++searches_;
    StartWorker();
    {
        std::lock_guard lock(shared_->mutex);
        // There is one slot, so a job the worker has not yet taken is replaced and only the newest
        // position waits.
        shared_->job = Job{requested_, std::move(position)};
        shared_->cancel = true;  // the search running, if any, is for an older position
    }
    shared_->wake.notify_one();
}

void WinnableCheck::Invalidate() {
    // Cancelling cannot recall an answer already posted; the new generation makes Deliver turn it
    // away.
    ++requested_;
    delivered_ = requested_;
    current_ = Winnable::Unknown;
    nextMove_.reset();
    std::lock_guard lock(shared_->mutex);
    shared_->job.reset();
    shared_->cancel = true;
}

void WinnableCheck::Clear() {
    Invalidate();
    keysByDepth_.clear();
    depth_ = 0;
}

void WinnableCheck::Forget() {
    known_.clear();
    keysByDepth_.clear();
}

std::optional<std::size_t> WinnableCheck::LastWinnableDepth() const {
    // The smaller bound matters after Forget, which empties the keys but leaves depth_ alone. With
    // depth_ 3 the loop tries 2, 1, 0, and testing before the decrement ends it without using a
    // wrapped index.
    for (std::size_t d = std::min(depth_, keysByDepth_.size()); d-- > 0;)
        if (!keysByDepth_[d].empty() && Remembered(keysByDepth_[d]) == Winnable::Yes) return d;
    return std::nullopt;
}

const std::string* WinnableCheck::KeyAtDepth(std::size_t depth) const {
    return depth < keysByDepth_.size() && !keysByDepth_[depth].empty() ? &keysByDepth_[depth] : nullptr;
}

Winnable WinnableCheck::Remembered(const std::string& key) const {
    const auto known = known_.find(key);
    return known == known_.end() ? Winnable::Unknown : known->second.verdict;
}

void WinnableCheck::StartWorker() {
    // Started on the first search, so a player who leaves the check off never has the thread.
    if (worker_.joinable()) return;
    worker_ = std::thread(Work, shared_, std::ref(queue_), budget_, std::weak_ptr<WinnableCheck*>(self_));
}

void WinnableCheck::Work(std::shared_ptr<Shared> shared, engine::MainThreadQueue& queue,
                         WinnableBudget budget, std::weak_ptr<WinnableCheck*> owner) {
    LowerThisThreadsPriority();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->quit || shared->job.has_value(); });
            if (shared->quit) return;
            job = std::move(*shared->job);
            shared->job.reset();
            // Cleared under the same lock that takes the job: an earlier cancel was meant for an
            // older search, and a later one is meant for this job.
            shared->cancel = false;
        }
        solver::SolveLimits limits;
        limits.maxStates = budget.maxStates;
        limits.maxTime = budget.maxTime;
        limits.maxTableBytes = budget.maxTableBytes;
        limits.cancel = &shared->cancel;
        solver::Solver solver(job.position.drawCount, limits);
        const solver::SolveResult result = solver.Solve(job.position.table);
        Answer answer{job.generation, std::move(job.position.key), FromVerdict(result.verdict), std::nullopt};
        if (answer.verdict == Winnable::Yes && !result.moves.empty()) answer.next = result.moves.front();
        // The answer may run after the check is destroyed; the weak pointer then fails to lock and
        // the answer is dropped.
        queue.Post([owner, answer = std::move(answer)] {
            if (const auto self = owner.lock()) (*self)->Deliver(answer);
        });
    }
}

void WinnableCheck::Deliver(const Answer& answer) {
    // Stored even when the player has moved on, since a decided verdict belongs to its key.
    // Unknown is left out, so returning to that position searches again.
    if (answer.verdict != Winnable::Unknown) known_[answer.key] = Known{answer.verdict, answer.next};
    if (answer.generation != requested_) return;  // the player has moved on since
    delivered_ = requested_;
    current_ = answer.verdict;
    nextMove_ = answer.next;
    if (onVerdict) onVerdict(current_);
}

}  // namespace flow
