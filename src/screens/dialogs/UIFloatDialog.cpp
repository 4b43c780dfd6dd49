/*
 * Turns the animated dialog into a pop-up that joins the top dialog as a floating child, comes to
 * the front when shown and is destroyed by either kind of close. A jump is passed to the parent:
 * the floating children close, and the parent then does the jumping.
 */
#include "screens/dialogs/UIFloatDialog.h"

#include "screens/dialogs/UIButton.h"

namespace screens {

void UIFloatDialog::SetCloseButtons(const std::vector<UIButton*>& buttons) {
    for (UIButton* button : buttons) {
        if (!button) continue;
        mCloseBtn.push_back(button->Weak<UIButton>());
        button->onClick.AddListener([self = Weak<UIFloatDialog>()] {
            if (UIFloatDialog* dialog = self.Get()) dialog->Close(true);
        });
    }
}

void UIFloatDialog::SignInFloatParentDialog(PzView& parent) {
    floatParentDialog = parent.Weak<PzView>();
}

void UIFloatDialog::MakeRelationship() {
    MakeFloatRelationship(floatParentDialog);
}

void UIFloatDialog::Show(bool playAnim) {
    ShowDialog(playAnim, true);
}

void UIFloatDialog::DoAfterClose() {
    SignOutOfFloatParent(floatParentDialog);
    RunOnce(afterCloseCallback);
    AfterClose();
    node().Destroy();
}

void UIFloatDialog::JumpTo(PzView& targetdialog) {
    PzView* parent = floatParentDialog.Get();
    if (!parent) return;
    // Runs after this dialog has signed out, so the parent starts its own jump as the top dialog.
    JumpToCallback = [parentRef = floatParentDialog, target = targetdialog.Weak<PzView>()] {
        PzView* p = parentRef.Get();
        PzView* t = target.Get();
        if (p && t) p->JumpTo(*t);
    };
    // Siblings vanish at once; only this one plays its close.
    const auto sons = parent->GetFloatSonDialog();
    // Walks a snapshot, because each close signs a dialog out of the parent's own list. The order
    // is newest first: with three open, the third closes before the second and the first.
    for (auto it = sons.rbegin(); it != sons.rend(); ++it) (*it)->CloseToJump(*it == this);
}

void UIFloatDialog::DoCloseToJump() {
    SignOutOfFloatParent(floatParentDialog);
    RunOnce(JumpToCallback);
    RunOnce(afterJumpToCallback);
    AfterClose();
    node().Destroy();
}

}  // namespace screens
