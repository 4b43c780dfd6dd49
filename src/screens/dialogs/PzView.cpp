/*
 * Takes a dialog through show and close and keeps the shared record of which dialog is on top.
 * Show activates the node, fits it, drops old child links, takes the top and runs the show steps.
 * Close and CloseToJump each end in a Do method that runs the one-shot callbacks and deactivates
 * the node. Update turns the back key into a close.
 */
#include "screens/dialogs/PzView.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "screens/dialogs/CurrentTopDialog.h"

namespace screens {

void PzView::RunOnce(pz::Callback<>& callback) {
    if (!callback) return;
    // The local keeps the callable alive while it runs, even if the call replaces the member or
    // destroys the dialog that owns it.
    auto run = std::move(callback);
    callback = nullptr;
    run();
}

void PzView::SetBtnOnClick(engine::Button* btn, pz::Callback<> onclick) {
    if (btn) btn->onClick.AddListener(std::move(onclick));
}

bool PzView::GetDialogActiveSelf() const {
    return node().activeSelf();
}

void PzView::SetSonDialog(PzView& son) {
    sonDialog = son.Weak<PzView>();
    son.parentDialog = Weak<PzView>();
}

std::vector<PzView*> PzView::GetFloatSonDialog() const {
    std::vector<PzView*> open;
    for (const auto& son : floatSonDialog)
        if (PzView* view = son.Get()) open.push_back(view);
    return open;
}

void PzView::SignInFloatParentDialog(PzView&) {}

void PzView::SignInFloatSonDialog(PzView& floatson) {
    floatSonDialog.push_back(floatson.Weak<PzView>());
    floatson.SignInFloatParentDialog(*this);
}

void PzView::SignOutFloatSonDialog(PzView& floatson) {
    // References whose dialog is already gone are swept out in the same pass.
    std::erase_if(floatSonDialog,
                  [&](const engine::WeakRef<PzView>& son) { return son.Get() == &floatson || !son.Get(); });
}

void PzView::MakeRelationship() {
    CurrentTopDialog::Instance().mCurrentTopDialog = Weak<PzView>();
}

void PzView::MakeFloatRelationship(engine::WeakRef<PzView>& floatParent) {
    auto& top = CurrentTopDialog::Instance().mCurrentTopDialog;
    // A dialog shown again while it is the top must not become its own parent; it keeps the parent
    // link it had.
    if (PzView* current = top.Get(); current && current != this) {
        engine::Log::Info("CurrentTopDialog.Instance.mCurrentTopDialog = " + current->node().name());
        current->SignInFloatSonDialog(*this);
        floatParent = current->Weak<PzView>();
    }
    top = Weak<PzView>();
}

void PzView::SignOutOfFloatParent(engine::WeakRef<PzView>& floatParent) {
    PzView* parent = floatParent.Get();
    if (!parent) return;
    CurrentTopDialog::Instance().mCurrentTopDialog = floatParent;
    parent->SignOutFloatSonDialog(*this);
}

void PzView::AdaptiveScreen() {
    if (isAdaptive) return;
    const engine::Screen& screen = app().screen();
    const engine::Rect safe = screen.SafeArea();
    const float w = float(screen.width), h = float(screen.height);
    // Without a usable screen size the flag stays unset, so a later show tries again.
    if (w <= 0 || h <= 0) return;
    // Anchors are fractions of the screen: on 1000 by 2000 with a safe area at y 100, 1000 wide
    // and 1800 high, they run from (0, 0.05) to (1, 0.95).
    node().SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
    isAdaptive = true;
}

void PzView::Show(bool) {
    node().SetActive(true);
    AdaptiveScreen();
    sonDialog = {};
    ClearFloatSonDialog();
    MakeRelationship();
    BeforeShowStep();
    AfterShowStep();
}

engine::Routine PzView::CallNextFrame(void (PzView::*hook)()) {
    co_await engine::WaitFrames(1);
    (this->*hook)();
}

void PzView::BeforeShowStep() {
    RunOnce(beforeShowCallback);
    StartRoutine(CallNextFrame(&PzView::BeforeShow));
}

void PzView::AfterShowStep() {
    RunOnce(afterShowCallback);
    StartRoutine(CallNextFrame(&PzView::AfterShow));
}

void PzView::Close(bool) {
    DoAfterClose();
}

void PzView::DoAfterClose() {
    // A living son wins over the parent, and the one chosen is shown while this dialog is still
    // active.
    if (PzView* son = sonDialog.Get())
        son->Show(true);
    else if (PzView* parent = parentDialog.Get())
        parent->Show(true);
    RunOnce(afterCloseCallback);
    AfterClose();
    node().SetActive(false);
}

void PzView::BackKey() {
    // Ignored while a floating dialog is open over this one, since that dialog polls the same key
    // itself.
    if (GetFloatSonDialog().empty()) Close(true);
}

void PzView::DoClose() {
    BackKey();
}

void PzView::JumpTo(PzView& targetdialog) {
    // DoCloseToJump runs this, so the target appears after any closing animation, and not at all
    // if it is gone by then.
    JumpToCallback = [target = targetdialog.Weak<PzView>()] {
        if (PzView* t = target.Get()) t->Show(true);
    };
    CloseToJump(true);
}

void PzView::CloseToJump(bool) {
    DoCloseToJump();
}

void PzView::DoCloseToJump() {
    RunOnce(JumpToCallback);
    RunOnce(afterJumpToCallback);
    AfterClose();
    node().SetActive(false);
}

void PzView::Update() {
    if (app().Service<engine::EventSystem>().BackKeyDown()) BackKey();
}

}  // namespace screens
