/*
 * Runs the launch steps in a fixed order: settings, Firebase check, then the sources for AdConfig.
 * Missing settings do not stop it: the mode and log mask stay as they were, and the engine source
 * gets an empty URL.
 */
#include "ads/config/RemoteConfigStartup.h"

#include <memory>

#include "ads/config/AdConfig.h"
#include "ads/config/DefaultConfig.h"
#include "ads/config/EngineRemoteConfig.h"
#include "ads/config/FirebaseDependencies.h"
#include "ads/config/FirebaseRemoteConfig.h"
#include "ads/config/HttpRemoteConfigService.h"
#include "ads/config/PzSdkSettings.h"
#include "engine/App.h"
#include "platform/core/PzLog.h"

namespace pz {

void RemoteConfigStartup::Start() {
    engine::App* app = engine::App::Current();
    if (!app) return;
    PzLog::Info("InitSetting...");
    const auto settings = PzSdkSettings::Load();
    // Applied before the sources are built, so the mode is in place when AdConfig::Init runs.
    if (settings) settings->Apply();

    PzLog::Info("Init...Firebase CheckAndFixDependenciesAsync...");
    const bool firebaseReady = FirebaseDependencies::Check(settings) == DependencyStatus::Available;
    if (!firebaseReady) PzLog::Error("Could not resolve all Firebase dependencies: UnavailableOther");
    PzLog::Info(std::string("Init...Firebase IsFirebaseRady: ") + (firebaseReady ? "True" : "False"));

    PzLog::Info("Init...InitRemoteConfig...");
    AdConfig::Remotes remotes{
        std::make_shared<DefaultConfig>(),
        std::make_shared<EngineRemoteConfig>(settings ? settings->remoteSettingsUrl : "")};
    // Dereferences settings, so Check must report Available only when they were loaded. The
    // service is made with make_shared because its fetch relies on weak_from_this.
    if (firebaseReady)
        remotes.push_back(std::make_shared<FirebaseRemoteConfig>(
            std::make_shared<HttpRemoteConfigService>(*app, settings->firebaseRemoteConfigUrl), true));
    if (AdConfig* config = AdConfig::Instance()) config->Init(std::move(remotes));
}

}  // namespace pz
