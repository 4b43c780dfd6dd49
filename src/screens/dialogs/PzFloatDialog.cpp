/*
 * Showing links the pop-up to whichever dialog is on top and runs both show steps at once; either
 * way of closing hands the top back first and destroys the node last.
 */
#include "screens/dialogs/PzFloatDialog.h"

namespace screens {

void PzFloatDialog::SignInFloatParentDialog(PzView& parent) {
    floatParentDialog = parent.Weak<PzView>();
}

void PzFloatDialog::MakeRelationship() {
    MakeFloatRelationship(floatParentDialog);
}

void PzFloatDialog::Show(bool) {
    node().SetActive(true);
    node().SetAsLastSibling();
    sonDialog = {};
    ClearFloatSonDialog();
    MakeRelationship();
    BeforeShowStep();
    AfterShowStep();
}

void PzFloatDialog::DoAfterClose() {
    // Comes before the callbacks, so a dialog opened from one of them finds the parent on top
    // again.
    SignOutOfFloatParent(floatParentDialog);
    RunOnce(afterCloseCallback);
    AfterClose();
    node().Destroy();
}

void PzFloatDialog::DoCloseToJump() {
    SignOutOfFloatParent(floatParentDialog);
    RunOnce(JumpToCallback);
    RunOnce(afterJumpToCallback);
    AfterClose();
    node().Destroy();
}

}  // namespace screens
