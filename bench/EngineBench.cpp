// One engine frame of a busy table: 52 cards tweening (restarted as each move ends) and 20 routines
// waiting in Wait loops. And a still one: a frame that only a poll woke, in a scene of the game's size.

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

Routine Poll(float seconds) {
    for (;;) co_await Wait(seconds);
}

// Nodes nested `depth` deep under `parent`, `count` in all, each with a component that has no updates.
void Grow(Node& parent, int depth, int& count) {
    for (int i = 0; i < 4 && count > 0; ++i) {
        Node& child = parent.CreateChild("n" + std::to_string(count));
        child.AddComponent<Waiter>();
        --count;
        if (depth > 1) Grow(child, depth - 1, count);
    }
}

// The game on a still table has about 2100 components, 330 of them in hidden dialogs waiting to start,
// and a screen-size poll every 0.15 s: each wake is a frame of 0.15 s, then the window asks how long
// it may sleep.
void BM_StillFrame(benchmark::State& state) {
    App app{AppOptions{.seed = 1}};
    int shown = 1800, hidden = 330;
    Grow(app.CreateNode("ui"), 8, shown);
    Node& dialogs = app.CreateNode("dialogs");
    dialogs.SetActive(false);
    Grow(dialogs, 6, hidden);
    app.CreateNode("poll").AddComponent<Waiter>()->StartRoutine(Poll(0.15f));
    app.StepFrames(10);
    double idle = 0;
    for (auto _ : state) {
        app.Step(0.15f);
        idle += app.IdleFor();
        benchmark::DoNotOptimize(app.TakeChanged());
    }
    benchmark::DoNotOptimize(idle);
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
