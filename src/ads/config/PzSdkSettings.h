#pragma once
// The ad library's settings asset ("PzSdk/Settings", JSON): log switches, the configuration source,
// and on the desktop the addresses of the remote configuration services. Service keys are build-time
// inputs kept here, never in code, and never logged.

#include <optional>
#include <string>

#include "ads/config/RemoteMode.h"

namespace pz {

struct PzSdkSettings {
    static constexpr const char* kResource = "PzSdk/Settings";

    std::string adTestDevice;
    bool isInfoLogEnable = true;
    bool isDebugLogEnable = true;
    bool isWarringLogEnable = true;
    bool isExceptionLogEnable = true;
    bool isLogEnable = true;
    RemoteMode remoteConfigMode = RemoteMode::Engine;
    bool isAdmobOpenbidding = false;
    bool isForceAdLocalConfig = false;
    std::string umengAppKey;
    std::string umengChannel;
    // The engine remote settings' document (the app's --config-url wins over it).
    std::string remoteSettingsUrl;
    // A Firebase-style remote config endpoint; without one Firebase counts as unavailable here.
    std::string firebaseRemoteConfigUrl;
    // Where the analytics services post their events on the desktop (the app's --analytics-url wins).
    std::string analyticsUrl;
    // The attribution service's developer key and debug switch.
    std::string appsFlyerKey;
    bool appsFlyerIsDebug = false;

    // The packaged asset; none (logged "Error getting Settings: ...") when missing or unreadable.
    // A field of the wrong type keeps its default.
    [[nodiscard]] static std::optional<PzSdkSettings> Load();
    [[nodiscard]] static std::optional<PzSdkSettings> Parse(const std::string& text, std::string& why);

    // Start-up: logs the values, copies the configuration mode and sets the logger's level mask.
    void Apply() const;
    [[nodiscard]] int LogMask() const;
};

}  // namespace pz
