// The winnable check: what it costs the main thread per move (reading the table, handing it to the
// worker, taking the answer), and how many positions of scripted games a search decides within the
// budget a player's phone gives it. Games are played by the game's own hint on seeded random deals.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "flow/DealDatabase.h"
#include "flow/GameWorld.h"
#include "flow/TablePosition.h"
#include "flow/WinnableCheck.h"
#include "solver/Deal.h"
#include "table/CardAndStack.h"
#include "table/CardGame.h"

namespace {

using flow::testing::GameWorld;
using Clock = std::chrono::steady_clock;

constexpr int kStock = 14;
constexpr int kMovesPerGame = 120;

class BenchFolder {
  public:
    explicit BenchFolder(const std::vector<std::string>& deals)
        : path_(std::filesystem::temp_directory_path() /
                ("solitaire-winnable-bench-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
        std::vector<flow::testing::DealRow> rows;
        for (std::size_t i = 0; i < deals.size(); ++i) rows.push_back({int(i) + 1, int(i) + 1, deals[i]});
        flow::testing::WriteDealTable(path_ / "Level.db", 1, rows);
        flow::testing::WriteDealTable(path_ / "Level.db", 3, rows);
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    GameWorld::Options Options(bool drawOne) const { return {path_, path_ / "Level.db", drawOne}; }

  private:
    std::filesystem::path path_;
};

std::vector<std::string> Deals(int count) {
    std::vector<std::string> deals;
    for (int k = 0; k < count; ++k)
        deals.push_back(solver::FormatCards(solver::RandomDeal(2026, std::uint64_t(k))));
    return deals;
}

void AwaitAnswer(GameWorld& world) {
    flow::WinnableCheck* check = world.controller().winnable();
    while (check && check->Pending()) {
        world.app().mainThread().Pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// One move of the scripted player: what the hint button would show, played; false when it has none.
bool PlayHint(GameWorld& world) {
    table::CardGame& game = *world.table().currentGame;
    const auto hint = game.HintTest();
    if (!hint) return false;
    if (hint->GetCardId() < 0 || hint->GetStack()->id == kStock)
        world.TapPile(kStock);
    else
        world.DragCard(hint->GetCardId(), hint->GetStack()->id);
    return true;
}

// CPU time of the calling thread: what the main thread itself spends, without the time the machine
// gave other threads meanwhile.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

// Main-thread microseconds of one move's check: reading the table and handing it over, then taking
// the answer off the queue. Each position is forgotten first, so every one is a fresh search.
void BM_MainThreadCostPerMove(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const bool drawOne = state.range(0) == 1;
    BenchFolder folder(Deals(8));
    GameWorld world(folder.Options(drawOne));
    world.controller().SetWinnableCheck(true);
    std::vector<double> samples, handOver, takeOver, cpu;
    int movesInGame = 0;
    world.NewGame();
    for (auto _ : state) {
        if (movesInGame++ >= kMovesPerGame || !PlayHint(world)) {
            world.NewGame();
            movesInGame = 0;
        }
        AwaitAnswer(world);
        world.controller().winnable()->Forget();

        const double cpuStart = ThreadMicros();
        const auto start = Clock::now();
        world.controller().CheckWinnable();
        const auto handed = Clock::now();
        const double cpuHanded = ThreadMicros();
        while (world.app().mainThread().empty() && world.controller().winnable()->Pending())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const double cpuTaken = ThreadMicros();
        const auto taken = Clock::now();
        world.app().mainThread().Pump();
        const auto end = Clock::now();
        const double cpuEnd = ThreadMicros();
        const double give = std::chrono::duration<double, std::micro>(handed - start).count();
        const double take = std::chrono::duration<double, std::micro>(end - taken).count();
        handOver.push_back(give);
        takeOver.push_back(take);
        samples.push_back(give + take);
        cpu.push_back((cpuHanded - cpuStart) + (cpuEnd - cpuTaken));
        state.SetIterationTime((give + take) / 1e6);
    }
    // Wall time on the main thread (a loaded machine adds its preemptions) and the thread's own CPU.
    state.counters["p50_us"] = Percentile(samples, 0.50);
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.counters["max_us"] = Percentile(samples, 1.0);
    state.counters["hand_p99_us"] = Percentile(handOver, 0.99);
    state.counters["take_p99_us"] = Percentile(takeOver, 0.99);
    state.counters["cpu_p50_us"] = Percentile(cpu, 0.50);
    state.counters["cpu_p99_us"] = Percentile(cpu, 0.99);
}
BENCHMARK(BM_MainThreadCostPerMove)
    ->Arg(1)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// Every position of scripted games (the hint's move each time, 120 moves or until it has none), each
// checked with the window's budget (third argument 0: positions and wall time) or a headless run's
// (1: positions only): the share decided, and the wall time per search.
void BM_DecidedWithinBudget(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const bool drawOne = state.range(0) == 1;
    const int games = int(state.range(1));
    const bool positionsOnly = state.range(2) == 1;
    BenchFolder folder(Deals(games));
    int positions = 0, won = 0, lost = 0;
    std::vector<double> searchMs;
    for (auto _ : state) {
        GameWorld world(folder.Options(drawOne));
        if (positionsOnly) world.app().Service<flow::WinnableBudget>().maxTime = {};
        world.controller().SetWinnableCheck(true);
        for (int game = 0; game < games; ++game) {
            world.NewGame();
            for (int move = 0; move <= kMovesPerGame; ++move) {
                AwaitAnswer(world);
                world.controller().winnable()->Forget();
                const auto start = Clock::now();
                world.controller().CheckWinnable();
                AwaitAnswer(world);
                searchMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                const flow::Winnable verdict = world.controller().WinnableVerdict();
                ++positions;
                won += verdict == flow::Winnable::Yes;
                lost += verdict == flow::Winnable::No;
                if (move == kMovesPerGame || !PlayHint(world)) break;
            }
        }
    }
    state.counters["positions"] = positions;
    state.counters["won"] = won;
    state.counters["lost"] = lost;
    state.counters["unknown"] = positions - won - lost;
    state.counters["decided_pct"] = positions ? 100.0 * (won + lost) / positions : 0;
    state.counters["search_p50_ms"] = Percentile(searchMs, 0.50);
    state.counters["search_p99_ms"] = Percentile(searchMs, 0.99);
}
BENCHMARK(BM_DecidedWithinBudget)
    ->Args({1, 10, 0})
    ->Args({3, 10, 0})
    ->Args({1, 10, 1})
    ->Args({3, 10, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
