/*
 * Puts the consent question on screen and writes the answer to DataGDPRConfirm. Open decides
 * whether to show it at all, InitWidgets looks up the list and the buttons, and AfterShow marks
 * the question as shown. Both buttons end in Answer, which stores the choice and then closes.
 */
#include "platform/dialogs/UIGDPRConfirmDialog.h"

#include "engine/ui/ScrollRect.h"
#include "platform/core/PzLog.h"
#include "platform/rating/DataGDPRConfirm.h"
#include "screens/UIControl.h"
#include "screens/dialogs/UIButton.h"

namespace pz {

UIGDPRConfirmDialog* UIGDPRConfirmDialog::Open(engine::Node* canvas) {
    DataGDPRConfirm* consent = DataGDPRConfirm::Instance();
    // Without a consent record there is nowhere to keep an answer, so nothing opens.
    if (!consent || !consent->GetGDPRFirstShow()) return nullptr;
    if (!canvas)
        if (screens::UIControl* router = screens::UIControl::gUIControl()) canvas = router->canvasAd.Get();
    if (!canvas) {
        PzLog::Warning("UIGDPRConfirmDialog: no canvas to open on");
        return nullptr;
    }
    auto* dialog = Create<UIGDPRConfirmDialog>(*canvas);
    if (dialog) dialog->Show(true);
    return dialog;
}

void UIGDPRConfirmDialog::InitWidgets() {
    if (auto* list = FindWidget<engine::ScrollRect>("mScrollList")) {
        mScrollList = list->Weak<engine::ScrollRect>();
        list->SetEnabled(false);  // still until the dialog is on screen
    }
    if (auto* btn = FindWidget<screens::UIButton>("mDisagreeBtn"))
        mDisagreeBtn = btn->Weak<screens::UIButton>();
    if (auto* btn = FindWidget<screens::UIButton>("mAgreeBtn")) mAgreeBtn = btn->Weak<screens::UIButton>();
    // The handlers hold a weak reference, so a click that comes after the dialog is gone does
    // nothing.
    SetBtnOnClick(mDisagreeBtn.Get(), [self = Weak<UIGDPRConfirmDialog>()] {
        if (auto* dialog = self.Get()) dialog->Disagree();
    });
    SetBtnOnClick(mAgreeBtn.Get(), [self = Weak<UIGDPRConfirmDialog>()] {
        if (auto* dialog = self.Get()) dialog->Agree();
    });
}

void UIGDPRConfirmDialog::AfterShow() {
    // Cleared here rather than in Answer, so the flag goes down even if no button is ever pressed,
    // while an Open that fails leaves it set.
    if (DataGDPRConfirm* consent = DataGDPRConfirm::Instance()) consent->SetGDPRFirstShow(false);
    if (engine::ScrollRect* list = mScrollList.Get()) list->SetEnabled(true);
}

void UIGDPRConfirmDialog::Answer(bool agree) {
    if (DataGDPRConfirm* consent = DataGDPRConfirm::Instance()) consent->SetGDPRAgreeState(agree);
    Close(true);
}

void UIGDPRConfirmDialog::Disagree() {
    Answer(false);
}

void UIGDPRConfirmDialog::Agree() {
    Answer(true);
}

}  // namespace pz
