// Solver speed on seeded random deals: time per deal in each draw mode, with the share of each
// verdict and the positions searched as counters. The state budget bounds the slowest deals.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "solver/Deal.h"
#include "solver/Solver.h"

namespace {

constexpr std::uint64_t kSeed = 1;
constexpr std::uint64_t kDeals = 256;

void BM_SolveRandomDeal(benchmark::State& state) {
    const int draw = static_cast<int>(state.range(0));
    solver::Solver solver(draw, {static_cast<std::uint64_t>(state.range(1))});
    std::uint64_t k = 0, won = 0, lost = 0, unknown = 0, states = 0;
    for (auto _ : state) {
        const auto result = solver.Solve(solver::RandomDeal(kSeed, k++ % kDeals));
        won += result.verdict == solver::Verdict::Won;
        lost += result.verdict == solver::Verdict::Lost;
        unknown += result.verdict == solver::Verdict::Unknown;
        states += result.states;
        benchmark::DoNotOptimize(result.moves.data());
    }
    const double n = static_cast<double>(k);
    state.counters["won"] = static_cast<double>(won) / n;
    state.counters["lost"] = static_cast<double>(lost) / n;
    state.counters["unknown"] = static_cast<double>(unknown) / n;
    state.counters["states"] = static_cast<double>(states) / n;
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveRandomDeal)
    ->ArgsProduct({{1, 3}, {200'000}})
    ->ArgNames({"draw", "budget"})
    ->Iterations(static_cast<benchmark::IterationCount>(kDeals))
    ->Unit(benchmark::kMillisecond);

// A winnable deal of the packaged kind: the first deal of the stream that draw three wins quickly.
void BM_SolveEasyWin(benchmark::State& state) {
    solver::Solver solver(3, {200'000});
    std::uint64_t k = 0;
    for (;; ++k) {
        const auto result = solver.Solve(solver::RandomDeal(kSeed, k));
        if (result.verdict == solver::Verdict::Won && result.states <= 2000) break;
    }
    const solver::Deal deal = solver::RandomDeal(kSeed, k);
    for (auto _ : state) benchmark::DoNotOptimize(solver.Solve(deal).moves.size());
}
BENCHMARK(BM_SolveEasyWin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
