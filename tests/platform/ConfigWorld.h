#pragma once
// An app with a fixed local clock and a configuration the test writes: the option strings of
// `values` are served once the test calls MakeConfigReady.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ads/config/AdConfig.h"
#include "ads/config/RemoteConfigMode.h"
#include "ads/config/RemoteConfigProvider.h"
#include "engine/App.h"

namespace testing_support {

struct ScriptedConfig : pz::RemoteConfigProvider {
    bool ready = false;
    std::map<std::string, std::string> values;
    bool Ready() override { return ready; }
    std::string GetValue(const std::string& key) override {
        const auto it = values.find(key);
        return it == values.end() ? "" : it->second;
    }
    pz::RemoteMode GetMode() override { return pz::RemoteConfigMode::Get(); }
};

inline engine::AppOptions FixedClock(std::filesystem::path dataDir = {},
                                     engine::DateTime now = {2026, 3, 2, 10, 0, 0}) {
    engine::AppOptions options;
    options.dataDir = std::move(dataDir);
    options.now = now;
    options.seed = 7;
    return options;
}

class ConfigWorld {
  public:
    explicit ConfigWorld(engine::AppOptions options = FixedClock()) : app(std::move(options)) {
        config->values = {{"notification", "exe=1;img=;open=;timespan=;push_topic="}};
    }

    // Starts the configuration; it becomes ready in the next frame once `ready` is set.
    void StartConfig(bool ready = true) {
        config->ready = ready;
        pz::AdConfig::Instance()->Init({config});
    }
    void MakeConfigReady() {
        if (!pz::AdConfig::Instance()->isInit) StartConfig(false);
        config->ready = true;
        app.Advance(1.1);
    }

    engine::App app;
    std::shared_ptr<ScriptedConfig> config = std::make_shared<ScriptedConfig>();
};

}  // namespace testing_support
