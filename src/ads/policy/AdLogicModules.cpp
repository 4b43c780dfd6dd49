/*
 * Gives the ad policy a set of modules to call even when none are installed. Current picks the set
 * stored in the running app's services and falls back to a shared default object, whose methods
 * mostly log and report nothing done. InitAnalytics is the exception: its default builds the real
 * providers and starts them.
 */
#include "ads/policy/AdLogicModules.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/FacebookAnalytics.h"
#include "analytics/FirebaseAnalytics.h"
#include "analytics/GaAnalytics.h"
#include "analytics/PzAppsFlyer.h"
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

// The providers by name on this app's analytics services; the attribution service starts with them.
void AdLogicModules::InitAnalytics(const std::vector<std::string>& providers) {
    AnalyticsManager::Providers list;
    for (const auto& name : providers) {
        // The names come from AdLogicManager::InitAnalytics, so a provider added there needs a
        // branch here. Providers keep the order of the names.
        if (name == "GaAnalytics")
            list.push_back(std::make_unique<GaAnalytics>());
        else if (name == "FirebaseAnalytics")
            list.push_back(std::make_unique<FirebaseAnalytics>(true));  // listed only when available
        else if (name == "FacebookAnalytics")
            list.push_back(std::make_unique<FacebookAnalytics>());
        else
            PzLog::Warning("InitAnalytics: no provider " + name);
    }
    if (auto* manager = AnalyticsManager::Instance()) manager->Init(std::move(list));
    if (auto* appsFlyer = PzAppsFlyer::Instance()) appsFlyer->Init();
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

// Works without a running app too, by answering the default object. Use the reference at once
// rather than keeping it: a later Install may destroy the modules behind it.
AdLogicModules& AdLogicModules::Current() {
    engine::App* app = engine::App::Current();
    if (!app) return LoggingModules();
    const auto& installed = app->Service<InstalledModules>().modules;
    return installed ? *installed : LoggingModules();
}

void AdLogicModules::Install(std::shared_ptr<AdLogicModules> modules) {
    // Without a current app there is nowhere to store the modules, and the call has no effect.
    if (engine::App* app = engine::App::Current())
        app->Service<InstalledModules>().modules = std::move(modules);
}

}  // namespace pz
