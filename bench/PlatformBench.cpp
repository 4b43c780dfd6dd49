// What the reminders cost the game: the desktop service's check for due reminders runs every frame, and
// the schedule is written to the data folder whenever it changes (on the schedule's own writer thread).
#include <benchmark/benchmark.h>

#include "engine/App.h"
#include "platform/notifications/DesktopNotificationService.h"
#include "support/TempDir.h"

namespace {

engine::AppOptions Options(const std::filesystem::path& dataDir) {
    engine::AppOptions options;
    options.dataDir = dataDir;
    options.now = engine::DateTime{2026, 3, 2, 10, 0, 0};
    return options;
}

struct Silent : pz::DesktopNotifier {
    bool Show(const pz::LocalNotification&) override { return true; }
};

void ScheduleSix(pz::DesktopNotificationService& service) {
    for (int hours : {24, 72, 120, 360, 480, 600})
        service.ScheduleOneTime(hours * 3600, "Solitaire", "I miss you so much. Please come back.",
                                hours * 3600, std::nullopt, "", 1);
}

// One frame's check with the six default reminders waiting.
void BM_DueCheckPerFrame(benchmark::State& state) {
    testing_support::TempDir dir;
    engine::App app(Options(dir.path()));
    pz::DesktopNotificationService service(app, std::make_unique<Silent>());
    service.Initialize({});
    ScheduleSix(service);
    for (auto _ : state) service.Update();
}
BENCHMARK(BM_DueCheckPerFrame);

// Planning the six reminders, as the planner does in one frame: /0 is what the main thread spends on it,
// /1 the time until the schedule file holds it (the disk's share, which the frame no longer waits for).
void BM_PlanSixReminders(benchmark::State& state) {
    const bool untilOnDisk = state.range(0) != 0;
    testing_support::TempDir dir;
    engine::App app(Options(dir.path()));
    pz::DesktopNotificationService service(app, std::make_unique<Silent>());
    service.Initialize({});
    for (auto _ : state) {
        service.CancelAll();
        ScheduleSix(service);
        if (untilOnDisk) service.Flush();
    }
    service.Flush();
}
BENCHMARK(BM_PlanSixReminders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
