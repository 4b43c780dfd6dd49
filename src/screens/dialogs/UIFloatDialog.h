#pragma once
// A pop-up of the game: opens over the dialog on top (nesting under another pop-up), is closed by
// any of its close buttons, and is destroyed when its close ends.

#include <vector>

#include "screens/dialogs/UIDialog.h"

namespace screens {

class UIButton;

class UIFloatDialog : public UIDialog {
  public:
    engine::WeakRef<PzView> floatParentDialog;
    std::vector<engine::WeakRef<UIButton>> mCloseBtn;

    // Every one of them closes the dialog with animation.
    void SetCloseButtons(const std::vector<UIButton*>& buttons);

    void SignInFloatParentDialog(PzView& parent) override;
    void MakeRelationship() override;
    void AdaptiveScreen() override {}
    void Show(bool playAnim) override;
    void DoAfterClose() override;
    void JumpTo(PzView& targetdialog) override;
    void DoCloseToJump() override;
};

}  // namespace screens
