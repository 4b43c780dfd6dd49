// One engine frame of a busy table: 52 cards tweening (restarted as each move ends) and 20 routines
// waiting in Wait loops.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/App.h"
#include "engine/Routine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct Waiter : Component {
    int wakes = 0;
};

Routine WaitLoop(Waiter& w) {
    for (;;) {
        co_await Wait(0.5f);
        ++w.wakes;
    }
}

void MoveAgain(Node& card, int step) {
    const float x = float((step * 37) % 500);
    DOLocalMove(card, {x, float(step % 7) * 46, 1}, 0.3f)->SetEase(Ease::OutCubic).OnComplete([&card, step] {
        MoveAgain(card, step + 1);
    });
}

void BM_EngineFrame(benchmark::State& state) {
    App app{AppOptions{.seed = 1}};
    Node& table = app.CreateNode("table");
    for (int i = 0; i < 52; ++i) MoveAgain(table.CreateChild("card" + std::to_string(i)), i);
    for (int i = 0; i < 20; ++i) {
        auto* waiter = app.CreateNode("waiter" + std::to_string(i)).AddComponent<Waiter>();
        waiter->StartRoutine(WaitLoop(*waiter));
    }
    app.StepFrames(120);  // warm up: every list at its steady size
    for (auto _ : state) app.Step(1.f / 60.f);
    benchmark::DoNotOptimize(table.GetChild(0)->localPosition());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
