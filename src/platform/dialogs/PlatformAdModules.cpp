/*
 * Connects the ad policy's module calls to the analytics, reminder and consent code. Install makes
 * one shared object, registers it as the policy's modules and returns that same object. The
 * managers are looked up at the time of use, and when one is missing its step is skipped.
 */
#include "platform/dialogs/PlatformAdModules.h"

#include <algorithm>
#include <memory>

#include "ads/core/AdSdk.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/PzAppsFlyer.h"
#include "engine/Log.h"
#include "platform/dialogs/UIGDPRConfirmDialog.h"
#include "platform/notifications/NotificationManager.h"
#include "platform/rating/RateController.h"

namespace pz {

void PlatformAdModules::InitAnalytics(const std::vector<std::string>& providers) {
    AnalyticsManager* manager = AnalyticsManager::Instance();
    // Once the manager is ready, a repeated call ends here and reaches neither the providers nor
    // PzAppsFlyer.
    if (!manager || manager->isReady) return;
    // The policy names Firebase only when the Firebase check passed.
    const bool firebase =
        std::find(providers.begin(), providers.end(), "FirebaseAnalytics") != providers.end();
    auto started = AnalyticsManager::StartupProviders(firebase);
    // Names are logged first, because the list is handed over by the move below.
    for (const auto& provider : started) engine::Log::Info(provider->Name());
    manager->Init(std::move(started));
    if (auto* appsFlyer = PzAppsFlyer::Instance()) appsFlyer->Init();
}

void PlatformAdModules::InitNotifications(NotificationsOn notificationsOn) {
    // Asked afresh each time, so the manager always sees the stored switch.
    if (auto* reminders = NotificationManager::Instance())
        reminders->Init([on = std::move(notificationsOn)] {
            // With no function given, reminders count as on.
            return PzNotificationSetting{.on = !on || on(), .nofictionText = ""};
        });
}

void PlatformAdModules::ShowGDPRDialog(engine::Node& canvas) {
    static_cast<void>(UIGDPRConfirmDialog::Open(&canvas));
}

std::shared_ptr<AdLogicModules> PlatformAdModules::Install() {
    auto modules = std::make_shared<PlatformAdModules>();
    AdLogicModules::Install(modules);
    if (AdSdk* sdk = AdSdk::Instance())
        sdk->isUserRatedCallback = [] {
            // Looked up at each call, so a rating given later is seen; no controller counts as not
            // rated.
            const RateController* rate = RateController::Instance();
            return rate && rate->rated();
        };
    return modules;
}

}  // namespace pz
