/*
 * Offers the ways on from a stuck or lost table and turns the pressed button into a message, a
 * game call or a plain close. BeforeShow reads canUseMagicWand, canRewind and provenLost, so they
 * have to be set before the dialog is shown. The wand paths post their message and then close,
 * while a new game and the way back wait in afterCloseCallback until the dialog has closed.
 */
#include "screens/dialogs/UITipNoMoreMove.h"

#include "data/DataStatistics.h"
#include "messages/EventManager.h"
#include "messages/MsgType.h"
#include "screens/LocalizedText.h"
#include "screens/UIGame.h"
#include "screens/dialogs/DialogServices.h"
#include "screens/dialogs/FitInParent.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {
namespace {

// Without an event manager the message is dropped, and the callers still close the dialog.
void Post(const std::string& message) {
    if (auto* events = flow::EventManager::Instance()) events->PostMessage(message);
}

}  // namespace

void UITipNoMoreMove::InitWidgets() {
    videoGetButton = WeakOf(FindWidget<UIButton>("videoGetButton"));
    useGetButton = WeakOf(FindWidget<UIButton>("useGetButton"));
    closeButton = WeakOf(FindWidget<UIButton>("closeButton"));
    newGameButton = WeakOf(FindWidget<UIButton>("newGameButton"));
    rewindButton = WeakOf(FindWidget<UIButton>("rewindButton"));
    auto bind = [this](UIButton* button, void (UITipNoMoreMove::*action)()) {
        // The member pointer is copied and the dialog held weakly, so a press that arrives after
        // the dialog is gone does nothing.
        SetBtnOnClick(button, [self = Weak<UITipNoMoreMove>(), action] {
            if (UITipNoMoreMove* dialog = self.Get()) (dialog->*action)();
        });
    };
    bind(videoGetButton.Get(), &UITipNoMoreMove::OnVideoUseClick);
    bind(useGetButton.Get(), &UITipNoMoreMove::OnUseClick);
    bind(newGameButton.Get(), &UITipNoMoreMove::OnNewGameClick);
    bind(closeButton.Get(), &UITipNoMoreMove::OnCancelClick);
    bind(rewindButton.Get(), &UITipNoMoreMove::OnRewindClick);
}

void UITipNoMoreMove::BeforeShow() {
    if (UIButton* video = videoGetButton.Get())
        video->interactable = canUseMagicWand && DialogServices::Current().IsVideoReady();
    // Without a card to lift the wand would do nothing, so it is not offered.
    if (UIButton* use = useGetButton.Get()) use->interactable = canUseMagicWand;
    // The way back has a row of its own, shown only when there is somewhere to go back to.
    if (UIButton* rewind = rewindButton.Get()) {
        rewind->node().SetActive(canRewind);
        // The width stays and the height grows by kRewindRowHeight: 800 by 600 becomes 800 by 710.
        if (canRewind)
            if (auto* fit = FindWidget<FitInParent>("Fit"))
                fit->SetFullSize(fit->node().size() + engine::Vector2{0, kRewindRowHeight});
    }
    // In the other case the label keeps the key it already has.
    if (provenLost)
        if (auto* detail = FindWidget<LocalizedText>("Detail")) {
            detail->key = "NO_LONGER_WINNABLE_DETAIL";
            detail->Refresh();
        }
}

void UITipNoMoreMove::OnVideoUseClick() {
    DialogServices& services = DialogServices::Current();
    // Recorded ahead of the readiness test, so a press that finds no video is counted too.
    services.OnEvent("NoMoreMove:VideoMagicWand");
    // BeforeShow asked the same question, but the answer may have changed while the dialog stood
    // open.
    if (!services.IsVideoReady()) return;
    services.MagicWandVideoStep("Watch");
    services.ShowRewardedVideo([self = Weak<UITipNoMoreMove>()](bool finished) {
        if (UITipNoMoreMove* dialog = self.Get()) dialog->OnVideoEnd(finished);
    });
}

void UITipNoMoreMove::OnVideoEnd(bool finished) {
    // A video closed early gives nothing; the offer stays open.
    if (!finished) return;
    DialogServices::Current().MagicWandVideoStep("Finished");
    Post(flow::MsgType::UI_MagicWand_VideoUse);
    Close(true);
}

void UITipNoMoreMove::OnUseClick() {
    DialogServices::Current().OnEvent("NoMoreMove:UseMagicWand");
    Post(flow::MsgType::UI_MagicWand_Use);
    Close(true);
}

void UITipNoMoreMove::OnNewGameClick() {
    DialogServices::Current().OnEvent("NoMoreMove:NewGame");
    // Captures nothing and looks up the statistics and the game when it runs, so it does not
    // depend on the dialog. The advertisement is requested before the new deal starts.
    afterCloseCallback = [] {
        const auto* statistics = data::DataStatistics::Instance();
        DialogServices::Current().ShowSmartInterstitial(statistics ? statistics->AllplayTimes() : 0);
        if (UIGame* game = UIGame::gInstance()) game->StartGame();
    };
    Close(true);
}

// Posts nothing and sets no callback of its own.
void UITipNoMoreMove::OnCancelClick() {
    Close(true);
}

void UITipNoMoreMove::OnRewindClick() {
    DialogServices::Current().OnEvent("NoMoreMove:BackToWinnable");
    afterCloseCallback = [] {
        if (UIGame* game = UIGame::gInstance()) game->BackToLastWinnable();
    };
    Close(true);
}

}  // namespace screens
