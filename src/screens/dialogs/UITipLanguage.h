#pragma once
// The language list: one toggle per interface language, in the order of their stored values. Turning
// one on stores the language and relabels the open screens at once.

#include <array>
#include <string_view>

#include "data/Language.h"
#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class ScrollRect;
class Toggle;
}  // namespace engine

namespace screens {

class UITipLanguage : public UIFloatDialog {
  public:
    static constexpr std::size_t kLanguages = 11;
    // The toggles' node names, index = the language's value.
    static constexpr std::array<std::string_view, kLanguages> kToggleNames = {
        "ClickToggleEngilsh", "ClickToggleChinses",  "ClickToggleChinses2",   "ClickToggleFrench",
        "ClickToggleGerman",  "ClickToggleKorean",   "ClickTogglePortuguese", "ClickToggleRussian",
        "ClickToggleSpanish", "ClickToggleJapanese", "ClickToggleIndonesian"};

    std::array<engine::WeakRef<engine::Toggle>, kLanguages> toggleLanguage;
    bool canSound = false;
    engine::WeakRef<engine::ScrollRect> scrollList;
    engine::WeakRef<engine::Node> listRect;

    // The language's name as the game logs it ("Engilsh", "Russian", ...).
    [[nodiscard]] static std::string_view LanguageName(data::Language language);
    // The toggle of that language was turned on or off.
    void ClickToggle(data::Language language, bool isOn);

    void InitWidgets() override;
    void AfterShow() override;

  protected:
    void Start() override;

  private:
    // Every localized label on show, and the game screen's mode title.
    static void RelabelOpenScreens();
    void LogLanguage() const;
};

}  // namespace screens
