#include "ads/config/RemoteConfigStartup.h"

#include <memory>

#include "ads/config/AdConfig.h"
#include "ads/config/DefaultConfig.h"
#include "ads/config/EngineRemoteConfig.h"
#include "ads/config/PzSdkSettings.h"
#include "platform/core/PzLog.h"

namespace pz {

void RemoteConfigStartup::Start() {
    PzLog::Info("InitSetting...");
    const auto settings = PzSdkSettings::Load();
    if (settings) settings->Apply();
    PzLog::Info("Init...InitRemoteConfig...");
    AdConfig::Remotes remotes{
        std::make_shared<DefaultConfig>(),
        std::make_shared<EngineRemoteConfig>(settings ? settings->remoteSettingsUrl : "")};
    if (AdConfig* config = AdConfig::Instance()) config->Init(std::move(remotes));
}

}  // namespace pz
