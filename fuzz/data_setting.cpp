// The settings record as the prefs store holds it, read by DataSetting at its creation.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/DataSetting.h"
#include "engine/PrefsStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::App app(fuzz::HeadlessOptions());
    app.prefs().SetString(data::DataSetting::SaveName, std::string(fuzz::Text(data, size)));
    auto* settings = data::DataSetting::Instance();
    if (!settings) return 0;
    // What the settings screen does with what was read.
    (void)settings->GetLanguageIndex();
    (void)settings->GetTextByKey("Setting");
    (void)settings->GetGameDifficulty();
    settings->SetNewTheme(settings->GetTheme());
    settings->RemoveNewTheme(settings->GetTheme());
    settings->SetUnLockTheme(1);
    settings->SetLanguage(settings->GetLanguage());
    return 0;
}
