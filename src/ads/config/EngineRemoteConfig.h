#pragma once
// The engine's remote settings as a configuration source: ready once the service holds a value.

#include <string>

#include "ads/config/RemoteConfigProvider.h"

namespace pz {

class EngineRemoteConfig : public RemoteConfigProvider {
  public:
    // `settingsUrl`: the address of the library's settings asset, used when the app was given none.
    explicit EngineRemoteConfig(std::string settingsUrl = "") : settingsUrl_(std::move(settingsUrl)) {}

    bool inited = false;
    bool ready = false;

    void Init() override;
    [[nodiscard]] bool Ready() override;
    [[nodiscard]] std::string GetValue(const std::string& key) override { return StringValue(key).value; }
    [[nodiscard]] RemoteMode GetMode() override { return RemoteMode::Engine; }
    [[nodiscard]] ValueResult<double> DoubleValue(const std::string& key) override;
    [[nodiscard]] ValueResult<bool> BoolValue(const std::string& key) override;
    [[nodiscard]] ValueResult<std::string> StringValue(const std::string& key) override;

  private:
    std::string settingsUrl_;
};

}  // namespace pz
