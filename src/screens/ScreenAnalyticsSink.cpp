/*
 * Keeps the per-app analytics sink and the fallback used without one. Current resolves it on each
 * call, so the sink can be swapped while the app runs.
 */
#include "screens/ScreenAnalyticsSink.h"

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Log.h"

namespace screens {
namespace {

struct InstalledSink {
    std::shared_ptr<ScreenAnalyticsSink> sink;
};

ScreenAnalyticsSink& LoggingSink() {
    static ScreenAnalyticsSink sink;  // stateless, so one for every app is fine
    return sink;
}

}  // namespace

ScreenAnalyticsSink& ScreenAnalyticsSink::Current() {
    engine::App* app = engine::App::Current();
    if (!app) return LoggingSink();
    const auto& installed = app->Service<InstalledSink>().sink;
    return installed ? *installed : LoggingSink();
}

void ScreenAnalyticsSink::Install(std::shared_ptr<ScreenAnalyticsSink> sink) {
    // With no current app the sink is simply released, so install once the app exists.
    if (engine::App* app = engine::App::Current()) app->Service<InstalledSink>().sink = std::move(sink);
}

// The base class's default event bodies end here; an override replaces that logging.
void ScreenAnalyticsSink::NotInstalled(std::string_view event, const std::string& value) {
    engine::Log::Info(fmt::format("analytics not installed, dropped {} {}", event, value));
}

}  // namespace screens
