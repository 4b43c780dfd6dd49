#include "data/DataSetting.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/RecordJson.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/localization/Localization.h"
#include "store/GameSaveData.h"
#include "store/PrefsKey.h"
#include "store/PzPlayerPrefs.h"

namespace data {
namespace {

engine::Localization* Package() {
    engine::App* app = engine::App::Current();
    return app ? &app->Service<engine::Localization>() : nullptr;
}

void SetPackageLanguage(std::string_view code) {
    if (auto* package = Package()) package->SetCurrentLanguageCode(std::string(code));
}

// Takes the device language when it is one of ours; anything else gives English.
Language InitLanguage() {
    const std::string device = Package() ? Package()->CurrentLanguageCode() : std::string();
    engine::Log::Info("InitLanguage: Device CurrentLanguageCode -> " + device);
    // Switching away first makes the package announce the language it is then set to.
    SetPackageLanguage(device == "en" ? "fr" : "en");
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i) {
        if (device == kLanguageCodes[i]) {
            SetPackageLanguage(kLanguageCodes[i]);
            return static_cast<Language>(i);
        }
    }
    return Language::Engilsh;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsTheme(int index) {
    return index >= 0 && index < DataSetting::kThemeCount;
}

// Keeps the first copy of every valid index, in the stored order; logs each entry it drops.
void KeepValidThemes(std::vector<int>& list, std::string_view listName) {
    std::vector<int> kept;
    for (int index : list) {
        if (IsTheme(index) && !Contains(kept, index)) {
            kept.push_back(index);
            continue;
        }
        engine::Log::Warning(fmt::format("DataSetting: theme entry {} ignored ({} in {})", index,
                                         IsTheme(index) ? "a repeat" : "no such theme", listName));
    }
    list = std::move(kept);
}

}  // namespace

DataSettingSave DataSetting::CreateDefaultSave() {
    DataSettingSave fresh;
    fresh.language = InitLanguage();
    return fresh;
}

void DataSetting::Awake() {
    InitData();
}

void DataSetting::InitData() {
    const DataSettingSave defaults = CreateDefaultSave();
    auto* store = GameSaveData::Instance();  // none while the app shuts down
    const std::string text = store ? store->GetData(SaveName) : std::string();
    save = defaults;
    std::string error;
    if (text.empty() || !record_json::ParseRecord(text, save, error)) {
        if (!text.empty())
            engine::Log::Warning("DataSetting: unreadable record (" + error + "), defaults used");
        save = defaults;
        Write();
    }
    KeepThemesInRange();  // SetLanguage writes the repaired record
    SetLanguage(save.language);
}

// Theme indices outside the table would index past it (or overflow when turned into theme
// numbers): such entries and repeats are dropped, with the values logged, and the theme in use
// falls back to the first.
void DataSetting::KeepThemesInRange() {
    if (!IsTheme(save.Theme)) {
        engine::Log::Warning("DataSetting: theme " + std::to_string(save.Theme) + " ignored, theme 1 used");
        save.Theme = 0;
    }
    KeepValidThemes(save.UnLockTheme, "UnLockTheme");
    if (!Contains(save.UnLockTheme, 0)) {
        // The first theme is never sold or won: without it the player could be left with none.
        engine::Log::Warning("DataSetting: UnLockTheme lacked theme 1, added");
        save.UnLockTheme.insert(save.UnLockTheme.begin(), 0);
    }
    KeepValidThemes(save.newTheme, "newTheme");
}

int DataSetting::GetLanguageIndex() const {
    const int value = static_cast<int>(save.language);
    return value >= 1 && value <= 10 ? value : 0;
}

std::string DataSetting::GetTextByKey(const std::string& key) const {
    auto* package = Package();
    return package ? package->GetTermTranslation(key, GetLanguageIndex()) : std::string();
}

void DataSetting::SetGameSound(bool soun) {
    save.sound = soun;
    Write();
}

void DataSetting::SetGameMusic(bool mus) {
    save.music = mus;
    Write();
}

void DataSetting::SetGameCardNum(bool carn) {
    save.cardnum = carn;
    Write();
}

void DataSetting::SetGameHandType(bool hantp) {
    save.handtype = hantp;
    Write();
}

void DataSetting::SetNotification(bool value) {
    save.notification = value;
    Write();
}

bool DataSetting::GetWinnableCheck() const {
    return PzPlayerPrefs::GetBool(PrefsKey::Setting_WinnableCheck, false);
}

void DataSetting::SetWinnableCheck(bool value) {
    PzPlayerPrefs::SaveBool(PrefsKey::Setting_WinnableCheck, value);
}

void DataSetting::SetTheme(int theme) {
    save.Theme = theme;
    Write();
}

void DataSetting::SetUnLockTheme(int theme) {
    save.UnLockTheme.push_back(theme);
    Write();
}

void DataSetting::SetNewTheme(int theme) {
    if (Contains(save.newTheme, theme)) return;
    save.newTheme.push_back(theme);
    Write();
}

void DataSetting::RemoveNewTheme(int theme) {
    if (!Contains(save.newTheme, theme)) return;
    std::erase(save.newTheme, theme);
    Write();
}

void DataSetting::SetLanguage(Language language) {
    const int value = static_cast<int>(language);
    if (value >= 0 && value < static_cast<int>(kLanguageCodes.size())) {
        save.language = language;
        SetPackageLanguage(kLanguageCodes[static_cast<std::size_t>(value)]);
    } else {
        save.language = Language::Engilsh;
        SetPackageLanguage("en");
    }
    Write();
}

void DataSetting::Write() {
    if (auto* store = GameSaveData::Instance()) store->Save(SaveName, save);
}

}  // namespace data
