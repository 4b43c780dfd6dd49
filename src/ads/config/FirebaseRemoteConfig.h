#pragma once
// The Firebase remote configuration as a source: hands the service the packaged table as defaults,
// fetches with a cache expiry of an hour, and copies the service's values when a fetch succeeds.
// Nothing happens unless Firebase reported its dependencies available at start-up.

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "ads/config/RemoteConfigProvider.h"
#include "ads/config/RemoteConfigService.h"

namespace pz {

class FirebaseRemoteConfig : public RemoteConfigProvider,
                             public std::enable_shared_from_this<FirebaseRemoteConfig> {
  public:
    static constexpr std::chrono::seconds kCacheExpiration{3600};

    FirebaseRemoteConfig(std::shared_ptr<RemoteConfigService> service, bool firebaseReady)
        : service_(std::move(service)), firebaseReady_(firebaseReady) {}

    bool isReady = false;
    std::map<std::string, std::string> adConfigParams;

    void Init() override;
    [[nodiscard]] bool Ready() override { return isReady; }
    [[nodiscard]] std::string GetValue(const std::string& key) override;
    [[nodiscard]] RemoteMode GetMode() override { return RemoteMode::Firebase; }
    [[nodiscard]] ValueResult<double> DoubleValue(const std::string& key) override;
    [[nodiscard]] ValueResult<bool> BoolValue(const std::string& key) override;
    [[nodiscard]] ValueResult<std::string> StringValue(const std::string& key) override;

    // The packaged table as defaults: the first line of a key wins; empty keys or values are left out.
    [[nodiscard]] static RemoteConfigService::Map LoadDefaults();

  private:
    void OnFetched(TaskState state);
    void CopyValues();

    std::shared_ptr<RemoteConfigService> service_;
    bool firebaseReady_;
};

}  // namespace pz
