// The remote configuration's parsers of downloaded and packaged text: the engine's settings document,
// the Firebase-style answer, option strings and the settings asset.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "ads/config/AdConfig.h"
#include "ads/config/DefaultConfig.h"
#include "ads/config/HttpRemoteConfigService.h"
#include "ads/config/PzSdkSettings.h"
#include "engine/net/RemoteSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    std::string why;
    (void)engine::RemoteSettings::ParseDocument(text, why);
    (void)pz::HttpRemoteConfigService::ParseEntries(text, why);
    (void)pz::PzSdkSettings::Parse(text, why);
    const auto dict = pz::AdConfig::ParserParams2Dict(text);
    for (const auto& [name, value] : dict) {
        // Every name kept is non-empty and free of the separators it was split at.
        if (name.empty() || name.find(';') != std::string::npos || name.find('=') != std::string::npos)
            __builtin_trap();
        (void)pz::AdConfig::GetOptAsInt(dict, name, 0);
        (void)pz::AdConfig::GetOptAsDoublt(dict, name, 0);
    }
    (void)pz::AdConfig::ParserParams(text);
    for (const auto& line : pz::DefaultConfig::Lines(text)) (void)pz::DefaultConfig::Fields(line);
    return 0;
}
