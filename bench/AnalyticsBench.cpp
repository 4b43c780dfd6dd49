// The main thread's cost of analytics: one event through the fan-out to the three providers on the
// desktop services (the journal's writer runs on its own thread), and the burst a win sends. Each
// iteration is timed on its own so the 99th percentile can be reported beside the mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/SolitaireAnalyics.h"
#include "engine/App.h"
#include "engine/Log.h"

namespace {

struct World {
    std::filesystem::path dir;
    std::unique_ptr<engine::App> app;

    World() {
        dir = std::filesystem::temp_directory_path() / ("analytics_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);  // as the window app runs
        engine::AppOptions options;
        options.dataDir = dir;
        app = std::make_unique<engine::App>(std::move(options));
        pz::AnalyticsManager::Instance()->Init(pz::AnalyticsManager::StartupProviders(true));
        app->StepFrames(2);
        pz::SolitaireAnalyics::Instance()->Init(0, 1);
    }
    ~World() {
        app.reset();
        std::filesystem::remove_all(dir);
    }
};

template <class F>
void Timed(benchmark::State& state, F&& body) {
    World world;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_OneEvent(benchmark::State& state) {
    Timed(state, [] { pz::AnalyticsManager::Instance()->OnEvent("DrawCard", std::string("1card")); });
}
BENCHMARK(BM_OneEvent)->Iterations(20000);

// What analytics costs every frame: the running-time check.
void BM_EveryFrame(benchmark::State& state) {
    Timed(state, [] { pz::SolitaireAnalyics::Instance()->Update(); });
}
BENCHMARK(BM_EveryFrame)->Iterations(20000);

// What a won game reports: the game number, the level's completion with its milestone, the next
// deal's start and draw mode, padded with plain events to the twenty the win screen and the next
// deal send together.
void BM_WinBurst(benchmark::State& state) {
    Timed(state, [] {
        auto* game = pz::SolitaireAnalyics::Instance();
        auto* manager = pz::AnalyticsManager::Instance();
        game->GameNumber(0, "win");
        game->LevelComplete(1, 42, 0, 1200);
        game->AfterFirstGame("win");
        game->LevelStart(1, 43, 0);
        game->DrawCard("1card");
        for (int i = 0; i < 13; ++i) manager->OnEvent("ADInterstitial:Request:admob");
    });
}
BENCHMARK(BM_WinBurst)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
