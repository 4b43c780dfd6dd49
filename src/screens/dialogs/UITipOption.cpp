/*
 * Ties six toggles and the language button to the player's settings and to the objects that act on
 * them. Start runs Bind for each toggle, which attaches the handler, sets the stored value and
 * only then clears the toggle's isFirstTime flag. From then on a change clicks first, is stored
 * next, and is passed on last where the router, the game or the services need it. The draw count
 * is the exception: it is only stored, and a mismatch with the game in play brings up the animated
 * notice.
 */
#include "screens/dialogs/UITipOption.h"

#include <string>

#include "data/DataSetting.h"
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/dialogs/AdIcon.h"
#include "screens/dialogs/DialogServices.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {

void UITipOption::InitWidgets() {
    ToggleCardNum = WeakOf(FindWidget<engine::Toggle>("ToggleCardNum"));
    ToggleHandTpye = WeakOf(FindWidget<engine::Toggle>("ToggleHandTpye"));
    ToggleMusic = WeakOf(FindWidget<engine::Toggle>("ToggleMusic"));
    ToggleSound = WeakOf(FindWidget<engine::Toggle>("ToggleSound"));
    ToggleNotification = WeakOf(FindWidget<engine::Toggle>("ToggleNotification"));
    ToggleWinnable = WeakOf(FindWidget<engine::Toggle>("ToggleWinnable"));
    mCardNumText = WeakOf(FindWidget("mCardNumText"));
    imgCardNumText = WeakOf(FindWidget<engine::Image>("imgCardNumText"));
    textCardNum = WeakOf(FindWidget<engine::Text>("textCardNum"));
    uiGiftIcon = WeakOf(FindWidget("uiGiftIcon"));
    ButtonDev = WeakOf(FindWidget("ButtonDev"));
    SetBtnOnClick(FindWidget<UIButton>("ShowLanguage"), [self = Weak<UITipOption>()] {
        if (UITipOption* dialog = self.Get()) dialog->ShowLanguage();
    });
}

void UITipOption::BeforeShow() {
    // Switched off on every show, whatever state the layout left it in.
    if (engine::Node* dev = ButtonDev.Get()) dev->SetActive(false);
}

void UITipOption::AfterShow() {
    if (AdIcon* icon = AdIcon::On(uiGiftIcon.Get())) icon->ShowAdIcon();
}

void UITipOption::Start() {
    // With no settings object nothing is bound below, and all flags stay true.
    isFirstTime.fill(true);
    auto* setting = data::DataSetting::Instance();
    if (!setting) return;
    Bind(ToggleSound, kSound, setting->GetGameSound(), &UITipOption::ToggleSoundChanged);
    Bind(ToggleMusic, kMusic, setting->GetGameMusic(), &UITipOption::ToggleMusicChanged);
    Bind(ToggleCardNum, kCardNum, setting->GetGameCardNum(), &UITipOption::ToggleCardNumChanged);
    Bind(ToggleHandTpye, kHandType, setting->GetGameHandType(), &UITipOption::ToggleHandTypeChanged);
    Bind(ToggleNotification, kNotification, setting->GetNotification(),
         &UITipOption::ToggleNotificationChanged);
    Bind(ToggleWinnable, kWinnable, setting->GetWinnableCheck(), &UITipOption::ToggleWinnableChanged);
}

void UITipOption::Bind(const engine::WeakRef<engine::Toggle>& ref, Slot slot, bool stored,
                       void (UITipOption::*handler)(bool)) {
    // A layout without this toggle is accepted: its handler is not attached and its flag stays
    // true.
    engine::Toggle* toggle = ref.Get();
    if (!toggle) return;
    toggle->onValueChanged.AddListener([self = Weak<UITipOption>(), handler](bool isOn) {
        if (UITipOption* dialog = self.Get()) (dialog->*handler)(isOn);
    });
    toggle->SetIsOn(stored);
    // Cleared any earlier, setting the stored value could click and, for the draw count, show the
    // notice.
    isFirstTime[slot] = false;
}

void UITipOption::ClickSound(Slot slot) const {
    // Asked before the new value is stored, so turning sound on stays silent and turning it off
    // still clicks.
    if (!isFirstTime[slot]) UIControl::PlayAudio(UIButton::CLICK_CLIP);
}

void UITipOption::ToggleSoundChanged(bool isOn) {
    ClickSound(kSound);
    engine::Log::Info(std::string("ToggleSound is ") + BoolText(isOn));
    if (auto* setting = data::DataSetting::Instance()) setting->SetGameSound(isOn);
    // The router is told even when there is no settings object to store the value in.
    if (UIControl* router = UIControl::gUIControl()) router->SetGameSound(isOn);
}

void UITipOption::ToggleMusicChanged(bool isOn) {
    ClickSound(kMusic);
    engine::Log::Info(std::string("ToggleMusic is ") + BoolText(isOn));
    if (auto* setting = data::DataSetting::Instance()) setting->SetGameMusic(isOn);
    if (UIControl* router = UIControl::gUIControl()) router->SetGameMusic(isOn);
}

void UITipOption::ToggleCardNumChanged(bool isOn) {
    if (!isFirstTime[kCardNum]) {
        ClickSound(kCardNum);
        // Draw one now while the game in play draws three, or the other way round.
        const UIGame* game = UIGame::gInstance();
        // The two flags have opposite senses: isOn means one card, isDraw3Card means three. Equal
        // values are therefore the mismatch: true and true is one card chosen during a draw-three
        // game, while true and false is one card chosen during a draw-one game and shows nothing.
        if (game && isOn == game->isDraw3Card) ShowCardNumNotice();
    }
    engine::Log::Info(std::string("ToggleCardNum is ") + BoolText(isOn));
    // Only the setting changes; isDraw3Card of the game in play is left as it is.
    if (auto* setting = data::DataSetting::Instance()) setting->SetGameCardNum(isOn);
}

void UITipOption::ToggleHandTypeChanged(bool isOn) {
    ClickSound(kHandType);
    engine::Log::Info(std::string("ToggleHandType is ") + BoolText(isOn));
    if (auto* setting = data::DataSetting::Instance()) setting->SetGameHandType(isOn);
    // Follows the store, so a refresh that reads the setting sees the new hand.
    if (UIGame* game = UIGame::gInstance()) game->RefreshHandType();
}

void UITipOption::ToggleNotificationChanged(bool isOn) {
    ClickSound(kNotification);
    if (auto* setting = data::DataSetting::Instance()) setting->SetNotification(isOn);
    // Not guarded by isFirstTime, so a handler call made while Start sets the toggle reaches the
    // services as well.
    DialogServices::Current().SetNotificationsEnabled(isOn);
}

void UITipOption::ToggleWinnableChanged(bool isOn) {
    ClickSound(kWinnable);
    engine::Log::Info(std::string("ToggleWinnable is ") + BoolText(isOn));
    auto* setting = data::DataSetting::Instance();
    // Set silently from the stored value: nothing to start or stop.
    if (isFirstTime[kWinnable] || !setting) return;
    // Reached only with a settings object, so the game's check is not switched without the choice
    // being stored.
    setting->SetWinnableCheck(isOn);
    if (UIGame* game = UIGame::gInstance()) game->SetWinnableCheck(isOn);
}

void UITipOption::ShowLanguage() {
    // The list is opened from the callback, after this dialog has closed, and the router is looked
    // up at that moment.
    afterCloseCallback = [] {
        if (UIControl* router = UIControl::gUIControl()) router->ShowTipLanguage(true);
    };
    Close(true);
}

void UITipOption::ShowCardNumNotice() {
    engine::Node* notice = mCardNumText.Get();
    if (!notice) return;
    engine::Log::Info("draw-mode notice shown");
    // A second change can arrive while the last notice is still rising. Its movement is stopped
    // and the position reset, so the new run starts from zero.
    engine::KillTweens(*notice);
    notice->SetActive(true);
    notice->SetLocalPosition({0, 0, 0});
    engine::Text* text = textCardNum.Get();
    engine::Image* backdrop = imgCardNumText.Get();
    if (text) {
        // Text and backdrop carry fades of their own, so each is stopped separately before its
        // alpha is reset to 0.
        engine::KillTweens(*text);
        text->SetColor({1, 1, 1, 0});
        engine::DOFade(*text, 1, kNoticeFadeIn);
    }
    if (backdrop) {
        engine::KillTweens(*backdrop);
        backdrop->SetColor({0, 0, 0, 0});
        // The end of this fade-in starts the fade-out of both parts. They appear over 0.2 s, hold
        // for 0.8 s and vanish over 0.2 s, 1.2 s in all.
        engine::DOFade(*backdrop, kNoticeBackdropAlpha, kNoticeFadeIn)
            ->OnComplete([text = WeakOf(text), backdrop = WeakOf(backdrop)] {
                if (engine::Text* t = text.Get())
                    engine::DOFade(*t, 0, kNoticeFadeOut)->SetDelay(kNoticeHold);
                if (engine::Image* b = backdrop.Get())
                    engine::DOFade(*b, 0, kNoticeFadeOut)->SetDelay(kNoticeHold);
            });
    }
    // The rise takes the same 1.2 s, so the jump back to zero comes as the notice has faded out.
    // The node stays active; only the alphas hide it.
    engine::DOLocalMoveY(*notice, kNoticeRise, kNoticeRiseTime)->OnComplete([weak = notice->Weak()] {
        if (engine::Node* n = weak.Get()) n->SetLocalPosition({0, 0, 0});
    });
}

}  // namespace screens
