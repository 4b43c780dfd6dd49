/*
 * Turns the toggle a player switches on into the stored language, a log line and relabelled
 * screens. InitWidgets must have found the toggles before Start attaches a listener to each and
 * sets it from the settings. Any ClickToggle call made during that setup stays silent, because
 * canSound turns true at the end of Start. The list can be scrolled from AfterShow on.
 */
#include "screens/dialogs/UITipLanguage.h"

#include <string>

#include "data/DataSetting.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "screens/LocalizedText.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {
namespace {

// The position is the language's numeric value, so the order has to match kToggleNames. A
// forgotten last entry would still compile and leave an empty name.
constexpr std::array<std::string_view, UITipLanguage::kLanguages> kNames = {
    "Engilsh", "SimplifiedChinese", "TraditionalChinese", "French",    "German", "Korean", "Portuguese",
    "Russian", "Spanish",           "Japanese",           "Indonesian"};

}  // namespace

// Value 10 gives "Indonesian"; 11 or more is outside the table and falls back to "Engilsh".
std::string_view UITipLanguage::LanguageName(data::Language language) {
    const auto index = std::size_t(language);
    return index < kNames.size() ? kNames[index] : std::string_view("Engilsh");
}

void UITipLanguage::InitWidgets() {
    for (std::size_t i = 0; i < kLanguages; ++i)
        toggleLanguage[i] = WeakOf(FindWidget<engine::Toggle>(kToggleNames[i]));
    scrollList = WeakOf(FindWidget<engine::ScrollRect>("scrollList"));
    listRect = WeakOf(FindWidget("listRect"));
    // Opens at the top of the list and holds still until the show has played.
    if (engine::ScrollRect* scroll = scrollList.Get()) {
        scroll->SetVerticalNormalizedPosition(1);
        scroll->vertical = false;
    }
}

void UITipLanguage::AfterShow() {
    if (engine::ScrollRect* scroll = scrollList.Get()) scroll->vertical = true;
}

void UITipLanguage::Start() {
    LogLanguage();
    auto* setting = data::DataSetting::Instance();
    const auto current = setting ? setting->GetLanguage() : data::Language::Engilsh;
    for (std::size_t i = 0; i < kLanguages; ++i) {
        engine::Toggle* toggle = toggleLanguage[i].Get();
        if (!toggle) continue;
        const auto language = data::Language(int(i));
        // The weak reference is checked on each change, so a toggle that fires after the dialog is
        // gone does nothing.
        toggle->onValueChanged.AddListener([self = Weak<UITipLanguage>(), language](bool isOn) {
            if (UITipLanguage* dialog = self.Get()) dialog->ClickToggle(language, isOn);
        });
        toggle->SetIsOn(language == current);
    }
    canSound = true;
}

void UITipLanguage::ClickToggle(data::Language language, bool isOn) {
    // A toggle going off reports too, but only the one going on names the language to store.
    if (!isOn) return;
    auto* setting = data::DataSetting::Instance();
    if (!setting) return;
    setting->SetLanguage(language);
    if (setting->GetGameSound() && canSound) UIControl::PlayAudio(UIButton::CLICK_CLIP);
    LogLanguage();
    // Comes after SetLanguage, so a label that reads the setting while refreshing finds the new
    // language.
    RelabelOpenScreens();
}

void UITipLanguage::LogLanguage() const {
    auto* setting = data::DataSetting::Instance();
    const auto language = setting ? setting->GetLanguage() : data::Language::Engilsh;
    engine::Log::Info("DataSetting.Instance.GetLanguage ()  " + std::string(LanguageName(language)));
}

void UITipLanguage::RelabelOpenScreens() {
    engine::App* app = engine::App::Current();
    if (!app) return;
    for (LocalizedText* label : app->FindObjectsOfType<LocalizedText>()) label->Refresh();
    if (UIGame* game = UIGame::gInstance()) game->RefreshModeText();
}

}  // namespace screens
