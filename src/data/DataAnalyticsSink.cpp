/*
 * Holds one analytics sink per app and routes callers to it, or to a shared logging sink when no
 * app is current or none is installed.
 */
#include "data/DataAnalyticsSink.h"

#include "engine/App.h"
#include "engine/Log.h"

namespace data {
namespace {

struct InstalledSink {
    std::shared_ptr<DataAnalyticsSink> sink;
};

DataAnalyticsSink& LoggingSink() {
    static DataAnalyticsSink sink;  // stateless, so one for every app is fine
    return sink;
}

}  // namespace

// Ask again for each event: a later Install may release the sink behind this reference.
DataAnalyticsSink& DataAnalyticsSink::Current() {
    engine::App* app = engine::App::Current();
    if (!app) return LoggingSink();
    const auto& installed = app->Service<InstalledSink>().sink;
    return installed ? *installed : LoggingSink();
}

void DataAnalyticsSink::Install(std::shared_ptr<DataAnalyticsSink> sink) {
    // Without a current app the call has no effect.
    if (engine::App* app = engine::App::Current()) app->Service<InstalledSink>().sink = std::move(sink);
}

void DataAnalyticsSink::NotInstalled(std::string_view event, const std::string& value) {
    engine::Log::Debug(fmt::format("analytics not installed, dropped {} {}", event, value));
}

}  // namespace data
