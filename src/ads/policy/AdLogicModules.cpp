#include "ads/policy/AdLogicModules.h"

#include "engine/App.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

struct InstalledModules {
    std::shared_ptr<AdLogicModules> modules;
};

AdLogicModules& LoggingModules() {
    static AdLogicModules modules;  // stateless, so one for every app is fine
    return modules;
}

}  // namespace

void AdLogicModules::InitAnalytics(const std::vector<std::string>& providers) {
    std::string names;
    for (const auto& name : providers) names += (names.empty() ? "" : ", ") + name;
    PzLog::Info("AnalyticsManager.Init (" + names + "): analytics not installed");
}

void AdLogicModules::InitNotifications(NotificationsOn /*notificationsOn*/) {
    PzLog::Info("NotificationManager.Init: reminders not installed");
}

void AdLogicModules::ShowGDPRDialog(engine::Node& /*canvas*/) {
    PzLog::Info("UIGDPRConfirmDialog: consent dialog not installed");
}

std::shared_ptr<AdBase> AdLogicModules::CreateSelfAdItem() {
    PzLog::Info("own: cross-promotion not installed, no item");
    return nullptr;
}

bool AdLogicModules::ShowQuitCampaign(engine::Node& /*canvas*/,
                                      const std::shared_ptr<SelfAdCampaign>& /*campaign*/) {
    PzLog::Info("PzAdQuit: cross-promotion not installed, plain quit window");
    return false;
}

AdLogicModules& AdLogicModules::Current() {
    engine::App* app = engine::App::Current();
    if (!app) return LoggingModules();
    const auto& installed = app->Service<InstalledModules>().modules;
    return installed ? *installed : LoggingModules();
}

void AdLogicModules::Install(std::shared_ptr<AdLogicModules> modules) {
    if (engine::App* app = engine::App::Current())
        app->Service<InstalledModules>().modules = std::move(modules);
}

}  // namespace pz
