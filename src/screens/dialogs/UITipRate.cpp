/*
 * Binds five star toggles and a close button to a prompt that closes as soon as a star is turned
 * on. What follows travels in afterCloseCallback: Show arms it with the win dialog alone, and Star
 * replaces it with the rating followed by the win dialog before calling Close.
 */
#include "screens/dialogs/UITipRate.h"

#include <string>

#include "engine/Log.h"
#include "engine/ui/Toggle.h"
#include "screens/UIControl.h"
#include "screens/dialogs/DialogServices.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {
namespace {

constexpr const char* kStarNames[] = {"StarOne", "StarTow", "StarThree", "StarFour", "StarFive"};

void ShowWin() {
    if (UIControl* router = UIControl::gUIControl()) router->ShowTipWin(true);
}

}  // namespace

void UITipRate::InitWidgets() {
    mStars.clear();
    for (const char* name : kStarNames)
        if (auto* star = FindWidget<engine::Toggle>(name)) mStars.push_back(star->Weak<engine::Toggle>());
    SetBtnOnClick(FindWidget<UIButton>("CloseDialog"), [self = Weak<UITipRate>()] {
        if (UITipRate* dialog = self.Get()) dialog->CloseDialog();
    });
    InitStars();
}

void UITipRate::InitStars() {
    // Adding the listeners twice would make one tap rate twice, so init lets this run once; with a
    // star missing nothing is bound.
    if (init || mStars.size() != kStars) return;
    for (std::size_t i = 0; i < kStars; ++i)
        if (engine::Toggle* star = mStars[i].Get())
            star->onValueChanged.AddListener([self = Weak<UITipRate>(), k = int(i) + 1](bool isOn) {
                if (UITipRate* dialog = self.Get()) dialog->Star(k, isOn);
            });
    init = true;
}

void UITipRate::Show(bool playAnim) {
    InitStars();
    // A star still on from the last show would turn off when tapped, and Star ignores that.
    for (const auto& ref : mStars)
        if (engine::Toggle* star = ref.Get()) star->SetIsOnWithoutNotify(false);
    afterCloseCallback = ShowWin;
    UIFloatDialog::Show(playAnim);
}

void UITipRate::Star(int k, bool isOn) {
    if (!isOn) return;
    engine::Log::Info("Starnum: " + std::to_string(k));
    afterCloseCallback = [k] {
        DialogServices::Current().Rate(k, "");
        ShowWin();
    };
    Close(true);
}

void UITipRate::CloseDialog() {
    Close(true);
    if (onClickCallback) onClickCallback();
}

}  // namespace screens
