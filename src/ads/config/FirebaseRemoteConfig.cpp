/*
 * Runs a chain of callbacks on the remote config service: Init hands over defaults, then copies
 * values and fetches; OnFetched copies again and sets isReady on success. GetValue reads the
 * copied map, while the typed getters ask the service directly; both hold back until isReady. A
 * fetch that does not succeed leaves isReady as it was, so on a first start AdConfig can turn to
 * the packaged table after its waits.
 */
#include "ads/config/FirebaseRemoteConfig.h"

#include <fmt/format.h>

#include "ads/config/DefaultConfig.h"
#include "engine/App.h"
#include "engine/resources/Resources.h"
#include "platform/core/PzLog.h"

namespace pz {

// A repeated key is treated differently from DefaultConfig: the lines "k,,1" and "k,,2" give 1
// here and 2 there.
RemoteConfigService::Map FirebaseRemoteConfig::LoadDefaults() {
    RemoteConfigService::Map defaults;
    engine::App* app = engine::App::Current();
    const auto text =
        app ? app->Service<engine::Resources>().LoadText(DefaultConfig::kResource) : std::nullopt;
    if (!text) return defaults;
    const auto lines = DefaultConfig::Lines(*text);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            PzLog::Warning("LoadDefaults default line : " + std::to_string(i) + " is empty!");
            continue;
        }
        const auto fields = DefaultConfig::Fields(lines[i]);
        if (fields.size() < 3 || fields[0].empty() || fields[2].empty()) continue;
        defaults.emplace(fields[0], fields[2]);  // keeps the first
    }
    return defaults;
}

void FirebaseRemoteConfig::Init() {
    if (!firebaseReady_ || !service_) return;
    // The callbacks hold weak pointers so that a pending request neither keeps this object alive
    // nor touches it once it is gone. The object has to be owned by a shared_ptr; otherwise this
    // pointer is empty and the callbacks do nothing.
    std::weak_ptr<FirebaseRemoteConfig> weak = weak_from_this();
    service_->SetDefaultsAsync(LoadDefaults(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Values copied here are not served yet, since isReady stays false until a fetch has
        // succeeded.
        self->CopyValues();
        self->service_->FetchAsync(kCacheExpiration, [weak](TaskState state) {
            if (auto again = weak.lock()) again->OnFetched(state);
        });
    });
    PzLog::Info("FirebaseRemoteConfig Init.");
}

void FirebaseRemoteConfig::OnFetched(TaskState state) {
    PzLog::Info(state == TaskState::Canceled  ? " Fetch canceled."
                : state == TaskState::Faulted ? " Fetch encountered an error."
                                              : " Fetch completed successfully!");
    const ConfigInfo info = service_->Info();
    // The service's own record decides what happens; the task state is only logged.
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success:
            service_->ActivateAsync([fetchTime = info.fetchTime](bool activated) {
                PzLog::Info(fmt::format(" Remote data loaded and ready (last fetch time {}). activated: {}",
                                        fetchTime, activated));
            });
            isReady = true;
            CopyValues();
            PzLog::Info("FirebaseRemoteConfig Fetch Complete");
            break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                PzLog::Info(" Fetch throttled until " + std::to_string(info.throttledEndTime));
            else
                PzLog::Info(" Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Pending:
            PzLog::Info(" Latest Fetch call still pending.");
            break;
    }
}

void FirebaseRemoteConfig::CopyValues() {
    const auto keys = service_->Keys();
    if (keys.empty()) {
        PzLog::Info("keys is null");
        return;
    }
    for (const auto& key : keys) {
        std::string value = service_->GetValue(key).StringValue();
        // An empty value is skipped, so one copied earlier for the same key stays.
        if (value.empty()) continue;
        // Looked up before the assignment, because operator[] adds the key and would make it look
        // known.
        const bool known = adConfigParams.contains(key);
        adConfigParams[key] = std::move(value);
        PzLog::Debug((known ? "FirebaseRemoteConfig Update key: " : "FirebaseRemoteConfig Add New key: ") +
                     key);
    }
}

std::string FirebaseRemoteConfig::GetValue(const std::string& key) {
    if (!isReady) return "";
    const auto it = adConfigParams.find(key);
    return it == adConfigParams.end() ? "" : it->second;
}

// Text that is not a number comes back as a failure, which AdConfig::DoubleValue logs and replaces
// with its default.
ValueResult<double> FirebaseRemoteConfig::DoubleValue(const std::string& key) {
    if (!isReady || !service_) return {};
    return service_->GetValue(key).DoubleValue();
}

ValueResult<bool> FirebaseRemoteConfig::BoolValue(const std::string& key) {
    if (!isReady || !service_) return {};
    return service_->GetValue(key).BooleanValue();
}

ValueResult<std::string> FirebaseRemoteConfig::StringValue(const std::string& key) {
    if (!isReady || !service_) return {};
    return {service_->GetValue(key).StringValue(), ""};
}

}  // namespace pz
