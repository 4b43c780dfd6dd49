/*
 * Wraps the base show and close in tween pieces played one after another. Show runs the before
 * step, plays the pieces forward and only then runs the after step. Close and CloseToJump share
 * CloseBackwards, which ends in the Do method it was given. One routine id serves both directions,
 * so starting either stops the other.
 */
#include "screens/dialogs/UIDialog.h"

namespace screens {

void UIDialog::Show(bool playAnim) {
    ShowDialog(playAnim, false);
}

void UIDialog::ShowDialog(bool playAnim, bool bringToFront) {
    StopRoutine(sequence_);  // a show cuts a close still under way
    node().SetActive(true);
    if (bringToFront) node().SetAsLastSibling();
    AdaptiveScreen();
    sonDialog = {};
    ClearFloatSonDialog();
    MakeRelationship();
    BeforeShowStep();
    if (playAnim && HasAnims())
        StartShowOneByOne(0);
    else
        AfterShowStep();
}

void UIDialog::StartShowOneByOne(std::size_t from) {
    sequence_ = StartRoutine(ShowOneByOne(from));
}

engine::Routine UIDialog::ShowOneByOne(std::size_t from) {
    for (std::size_t i = from; i < anims.size(); ++i) {
        engine::TweenAnimation* piece = anims[i].Get();
        if (!piece) continue;
        piece->DOPlayForward();
        // Pieces of 0.2 and 0.3 seconds put the after-show step about 0.5 seconds after the start.
        co_await engine::Wait(piece->GetDuration());
    }
    AfterShowStep();
}

void UIDialog::Close(bool playAnim) {
    CloseBackwards(playAnim, &PzView::DoAfterClose);
}

void UIDialog::CloseToJump(bool playAnim) {
    CloseBackwards(playAnim, &PzView::DoCloseToJump);
}

// A pointer to a virtual method still dispatches, so `done` reaches the override of a derived
// dialog.
void UIDialog::CloseBackwards(bool playAnim, void (PzView::*done)()) {
    StopRoutine(sequence_);
    if (playAnim && HasAnims())
        sequence_ = StartRoutine(PlayBackwards(done));
    else
        (this->*done)();
}

engine::Routine UIDialog::PlayBackwards(void (PzView::*done)()) {
    // Counts down without wrapping the unsigned index: three entries give 2, 1, 0, and none skips
    // the loop.
    for (std::size_t i = anims.size(); i-- > 0;) {
        engine::TweenAnimation* piece = anims[i].Get();
        if (!piece) continue;
        piece->DOPlayBackwards();
        co_await engine::Wait(piece->GetDuration());
    }
    (this->*done)();
}

}  // namespace screens
