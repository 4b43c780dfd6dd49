#include "ads/promotion/SelfAdAnalytics.h"

#include "engine/App.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

struct Installed {
    SelfAdAnalytics::Reporter reporter;
};

}  // namespace

void SelfAdAnalytics::OnAdRecommendEvent(const std::string& name, const std::string& packageName) {
    engine::App* app = engine::App::Current();
    if (app)
        if (const auto& reporter = app->Service<Installed>().reporter) return reporter(name, packageName);
    PzLog::Info("OnAdRecommendEvent " + name + " " + packageName + " (no analytics installed)");
}

void SelfAdAnalytics::Install(Reporter reporter) {
    if (engine::App* app = engine::App::Current()) app->Service<Installed>().reporter = std::move(reporter);
}

}  // namespace pz
