#pragma once
// The options: sound, music, draw one or three, left hand, reminders and the winnable check, each a
// toggle bound to the player's settings, and the way to the language list. Setting the toggles from the
// settings when the dialog starts is silent (no click, no notice); a draw count that no longer matches the
// game in play shows a short notice that it applies from the next game.

#include <array>

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace screens {

class UITipOption : public UIFloatDialog {
  public:
    static constexpr float kNoticeFadeIn = 0.2f;
    static constexpr float kNoticeHold = 0.8f;
    static constexpr float kNoticeFadeOut = 0.2f;
    static constexpr float kNoticeRise = 150;
    static constexpr float kNoticeRiseTime = 1.2f;
    static constexpr float kNoticeBackdropAlpha = 0.47f;

    // Entry k: toggle k has not been set from the settings yet (sound, music, card number, hand type,
    // notification, winnable check).
    enum Slot { kSound, kMusic, kCardNum, kHandType, kNotification, kWinnable, kSlots };

    engine::WeakRef<engine::Toggle> ToggleCardNum, ToggleHandTpye, ToggleMusic, ToggleSound,
        ToggleNotification, ToggleWinnable;
    engine::WeakRef<engine::Node> mCardNumText;
    engine::WeakRef<engine::Image> imgCardNumText;
    engine::WeakRef<engine::Text> textCardNum;
    engine::WeakRef<engine::Node> uiGiftIcon;
    std::array<bool, kSlots> isFirstTime{true, true, true, true, true, true};
    engine::WeakRef<engine::Node> ButtonDev;

    void ToggleSoundChanged(bool isOn);
    void ToggleMusicChanged(bool isOn);
    // On: draw one card.
    void ToggleCardNumChanged(bool isOn);
    // On: left-handed.
    void ToggleHandTypeChanged(bool isOn);
    void ToggleNotificationChanged(bool isOn);
    // On: the game says whether it can still be won.
    void ToggleWinnableChanged(bool isOn);
    void ShowLanguage();
    // The notice that the draw count applies from the next game.
    void ShowCardNumNotice();

    void InitWidgets() override;
    void BeforeShow() override;
    void AfterShow() override;

  protected:
    void Start() override;

  private:
    // Listens to the toggle, then sets it from the stored value; only then is it the player's.
    void Bind(const engine::WeakRef<engine::Toggle>& toggle, Slot slot, bool stored,
              void (UITipOption::*handler)(bool));
    // The click of a toggle the player changed, when sound was on before the change.
    void ClickSound(Slot slot) const;
    [[nodiscard]] static const char* BoolText(bool value) { return value ? "True" : "False"; }
};

}  // namespace screens
