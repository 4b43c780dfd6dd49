// What the reminders cost the game: the desktop service's check for due reminders runs every frame, and
// the schedule is written to the data folder whenever it changes.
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

// Planning the six reminders: six replacements, each written through to the schedule file.
void BM_PlanSixReminders(benchmark::State& state) {
    testing_support::TempDir dir;
    engine::App app(Options(dir.path()));
    pz::DesktopNotificationService service(app, std::make_unique<Silent>());
    service.Initialize({});
    for (auto _ : state) {
        service.CancelAll();
        ScheduleSix(service);
    }
}
BENCHMARK(BM_PlanSixReminders)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
