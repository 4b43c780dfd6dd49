/*
 * Picks the service object that dialogs talk to and supplies the default behaviour of its calls.
 * Install stores an implementation in the current app, and Current returns it or else the shared
 * logging instance. The defaults forward to the ad requests, the ad policy or analytics, or leave
 * a log line through NotInstalled, so a subclass overrides just the calls it handles.
 */
#include "screens/dialogs/DialogServices.h"

#include <fmt/format.h>

#include "analytics/AnalyticsManager.h"
#include "analytics/SolitaireAnalyics.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "screens/AdPolicy.h"
#include "screens/AdSdkRequests.h"

namespace screens {
namespace {

// Gives each app its own slot; the pointer is null until Install fills it.
struct InstalledServices {
    std::shared_ptr<DialogServices> services;
};

DialogServices& LoggingServices() {
    static DialogServices services;  // stateless, so one for every app is fine
    return services;
}

}  // namespace

DialogServices& DialogServices::Current() {
    engine::App* app = engine::App::Current();
    if (!app) return LoggingServices();
    // The app's shared pointer keeps the object alive, so a caller should ask Current() again
    // rather than hold the reference across an Install.
    const auto& installed = app->Service<InstalledServices>().services;
    return installed ? *installed : LoggingServices();
}

// Without a current app there is nowhere to store the services, and the argument is ignored.
void DialogServices::Install(std::shared_ptr<DialogServices> services) {
    if (engine::App* app = engine::App::Current())
        app->Service<InstalledServices>().services = std::move(services);
}

void DialogServices::NotInstalled(std::string_view call, const std::string& detail) {
    engine::Log::Info(fmt::format("{} {}: not installed", call, detail));
}

// The ad parts go to the ad core the screens share, so whoever installs the other services here
// need not know it.
bool DialogServices::IsVideoReady() {
    return AdSdkRequests::Current().IsVideoReady();
}

// Only passes `done` on; whether and when it runs is up to the ad requests object.
void DialogServices::ShowRewardedVideo(pz::Callback<bool> done) {
    AdSdkRequests::Current().ShowRewardedVideo(std::move(done));
}

void DialogServices::ShowSmartInterstitial(int gamesPlayed) {
    AdSdkRequests::Current().ShowSmartInterstitial(gamesPlayed, {});
}

// Without an analytics instance the event is dropped without a log line.
void DialogServices::OnEvent(const std::string& name) {
    if (auto* analytics = pz::AnalyticsManager::Instance()) analytics->OnEvent(name);
}

void DialogServices::MagicWandVideoStep(const std::string& step) {
    if (auto* analytics = pz::SolitaireAnalyics::Instance()) analytics->RVMagicWand(step);
}

bool DialogServices::IsShowRate() {
    NotInstalled("RateController.IsShowRate", "(no rating controller, none due)");
    return false;
}

void DialogServices::Rate(int stars, const std::string& storeId) {
    NotInstalled("RateController.Rate", std::to_string(stars) + " \"" + storeId + "\"");
}

void DialogServices::SetNotificationsEnabled(bool enabled) {
    NotInstalled("SetNotificationsEnabled", enabled ? "True" : "False");
}

void DialogServices::ShowQuit() {
    AdPolicy::Current().ShowQuit();
}

}  // namespace screens
