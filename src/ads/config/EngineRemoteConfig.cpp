/*
 * Reads configuration values from the engine's remote settings service, looked up through the
 * current app on each use. Ready caches its answer in a field that the getters consult, so Ready
 * has to be called before values come through.
 */
#include "ads/config/EngineRemoteConfig.h"

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/net/RemoteSettings.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

engine::RemoteSettings* Settings() {
    engine::App* app = engine::App::Current();
    return app ? &app->Service<engine::RemoteSettings>() : nullptr;
}

}  // namespace

void EngineRemoteConfig::Init() {
    engine::RemoteSettings* settings = Settings();
    // A call made before the app exists leaves inited false and can be repeated; after a
    // successful one, further calls add no second listener.
    if (!settings || inited) return;
    inited = true;
    settings->AddUpdatedListener([settings] {
        PzLog::Info("EngineRemoteConfig updated, settings count: " + std::to_string(settings->GetCount()));
    });
    // An address the app already has wins over settingsUrl_.
    if (settings->url().empty()) settings->SetUrl(settingsUrl_);
    settings->ForceUpdate();
}

bool EngineRemoteConfig::Ready() {
    const engine::RemoteSettings* settings = Settings();
    ready = settings && settings->GetCount() > 0;
    return ready;
}

// Until Ready has seen a value this gives 0 with an empty failure text, not a failed result.
ValueResult<double> EngineRemoteConfig::DoubleValue(const std::string& key) {
    const engine::RemoteSettings* settings = Settings();
    const double value = ready && settings ? double(settings->GetFloat(key)) : 0.0;
    PzLog::Debug(fmt::format("EngineRemoteConfig DoubleValue {}: {}", key, value));
    return {value, ""};
}

ValueResult<bool> EngineRemoteConfig::BoolValue(const std::string& key) {
    const engine::RemoteSettings* settings = Settings();
    const bool value = ready && settings && settings->GetBool(key);
    PzLog::Debug(fmt::format("EngineRemoteConfig BoolValue {}: {}", key, value));
    return {value, ""};
}

ValueResult<std::string> EngineRemoteConfig::StringValue(const std::string& key) {
    const engine::RemoteSettings* settings = Settings();
    std::string value = ready && settings ? settings->GetString(key) : "";
    PzLog::Debug("EngineRemoteConfig StringValue " + key + ": " + value);
    return {std::move(value), ""};
}

}  // namespace pz
