/*
 * Supplies the fallback for ad requests and the per-app slot that overrides it. Current consults
 * the running app on each call, so an ad core installed later is picked up by the next request.
 * Without an app, Install drops its argument and Current answers the fallback.
 */
#include "screens/AdSdkRequests.h"

#include "engine/App.h"
#include "engine/Log.h"

namespace screens {
namespace {

struct InstalledCore {
    std::shared_ptr<AdSdkRequests> core;
};

AdSdkRequests& LoggingCore() {
    static AdSdkRequests core;  // stateless, so one for every app is fine
    return core;
}

}  // namespace

void AdSdkRequests::ShowSmartInterstitial(int playtimes, const std::vector<std::string>& exclusions) {
    engine::Log::Info("ad core not installed: interstitial asked, play count " + std::to_string(playtimes) +
                      ", " + std::to_string(exclusions.size()) + " exclusions");
}

bool AdSdkRequests::IsVideoReady() {
    engine::Log::Info("ad core not installed: no rewarded video ready");
    return false;
}

// The callback is dropped uncalled here, so a caller hears nothing, not even false.
void AdSdkRequests::ShowRewardedVideo(pz::Callback<bool> /*watched*/) {
    engine::Log::Info("ad core not installed: rewarded video not shown");
}

AdSdkRequests& AdSdkRequests::Current() {
    engine::App* app = engine::App::Current();
    if (!app) return LoggingCore();
    const auto& installed = app->Service<InstalledCore>().core;
    // Fetch it afresh for each use: replacing the core may destroy the object referred to.
    return installed ? *installed : LoggingCore();
}

void AdSdkRequests::Install(std::shared_ptr<AdSdkRequests> core) {
    if (engine::App* app = engine::App::Current()) app->Service<InstalledCore>().core = std::move(core);
}

}  // namespace screens
