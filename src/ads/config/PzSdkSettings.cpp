/*
 * Turns the settings asset into a PzSdkSettings and puts it into effect. Load finds and reads the
 * resource and passes the text to Parse, which fills a default-built struct field by field; Apply
 * then passes the mode to RemoteConfigMode and the log switches to PzLog. Failures travel as an
 * empty optional with a reason in why, which Load logs.
 */
#include "ads/config/PzSdkSettings.h"

#include <fmt/format.h>

#include "ads/config/RemoteConfigMode.h"
#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "engine/net/UrlPolicy.h"
#include "engine/resources/Resources.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

// Leaves the field alone when the key is missing or has another type, so "true" in quotes does not
// set a bool. Any T other than bool is read as a string, so a numeric field would need its own
// branch.
template <class T>
void Read(const nlohmann::json& document, const char* key, T& field) {
    const auto it = document.find(key);
    if (it == document.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) field = it->get<bool>();
    } else {
        if (it->is_string()) field = it->get<std::string>();
    }
}

}  // namespace

std::optional<PzSdkSettings> PzSdkSettings::Parse(const std::string& text, std::string& why) {
    const auto document = engine::ParseJsonSafe(text, 64 * 1024, 8, &why);
    if (!document || !document->is_object()) {
        // When parsing itself failed, ParseJsonSafe has already given the reason; only valid JSON
        // of the wrong shape needs one here.
        if (document) why = "the settings are not a JSON object";
        return std::nullopt;
    }
    PzSdkSettings settings;
    Read(*document, "adTestDevice", settings.adTestDevice);
    Read(*document, "isInfoLogEnable", settings.isInfoLogEnable);
    Read(*document, "isDebugLogEnable", settings.isDebugLogEnable);
    Read(*document, "isWarringLogEnable", settings.isWarringLogEnable);
    Read(*document, "isExceptionLogEnable", settings.isExceptionLogEnable);
    Read(*document, "isLogEnable", settings.isLogEnable);
    Read(*document, "isAdmobOpenbidding", settings.isAdmobOpenbidding);
    Read(*document, "isForceAdLocalConfig", settings.isForceAdLocalConfig);
    Read(*document, "umengAppKey", settings.umengAppKey);
    Read(*document, "umengChannel", settings.umengChannel);
    Read(*document, "remoteSettingsUrl", settings.remoteSettingsUrl);
    Read(*document, "firebaseRemoteConfigUrl", settings.firebaseRemoteConfigUrl);
    Read(*document, "analyticsUrl", settings.analyticsUrl);
    Read(*document, "appsFlyerKey", settings.appsFlyerKey);
    Read(*document, "appsFlyerIsDebug", settings.appsFlyerIsDebug);
    if (const auto mode = document->find("remoteConfigMode");
        mode != document->end() && mode->is_number_integer()) {
        // Checked as a long long before it is narrowed: 4294967298 would wrap to 2 as a 32-bit int
        // and pass for Engine. A value outside 0 to 3 keeps the default.
        const auto value = mode->get<long long>();
        if (value >= int(RemoteMode::Undefine) && value <= int(RemoteMode::Firebase))
            settings.remoteConfigMode = RemoteMode(int(value));
    }
    return settings;
}

std::optional<PzSdkSettings> PzSdkSettings::Load() {
    engine::App* app = engine::App::Current();
    if (!app) return std::nullopt;
    const auto& resources = app->Service<engine::Resources>();
    const auto file = resources.Find(kResource);
    // Begins with the earliest failure and is overwritten as the later steps are reached, so the
    // log names the step that failed.
    std::string why = "no resource " + std::string(kResource);
    const auto text = file ? engine::Resources::ReadFile(*file, 64 * 1024) : std::nullopt;
    if (file && !text) why = "cannot read " + file->string();
    auto settings = text ? Parse(*text, why) : std::nullopt;
    if (!settings) PzLog::Error("Error getting Settings: " + why);
    return settings;
}

// Joins the level bits by OR: with only the debug and exception switches on, the result is
// Enable_Debug | Enable_Error, and with the four level switches off it is 0.
int PzSdkSettings::LogMask() const {
    return (isDebugLogEnable ? PzLog::Enable_Debug : 0) | (isInfoLogEnable ? PzLog::Enable_Info : 0) |
           (isWarringLogEnable ? PzLog::Enable_Warning : 0) |
           (isExceptionLogEnable ? PzLog::Enable_Error : 0);
}

// The values are logged before the new mask is set, so turning info off in these settings does not
// hide this line.
void PzSdkSettings::Apply() const {
    // The service keys stay out of the log; only whether one is set.
    PzLog::Info(fmt::format(
        "Settings: remoteConfigMode {}, isDebugLogEnable {}, isInfoLogEnable {}, isWarringLogEnable {}, "
        "isExceptionLogEnable {}, remoteSettingsUrl \"{}\", firebaseRemoteConfigUrl \"{}\", umengAppKey {}",
        int(remoteConfigMode), isDebugLogEnable, isInfoLogEnable, isWarringLogEnable, isExceptionLogEnable,
        engine::UrlPolicy::ForLog(remoteSettingsUrl), engine::UrlPolicy::ForLog(firebaseRemoteConfigUrl),
        umengAppKey.empty() ? "unset" : "set"));
    RemoteConfigMode::Set(remoteConfigMode);
    PzLog::SetLogType(LogMask());
}

}  // namespace pz
