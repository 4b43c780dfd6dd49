#include "screens/dialogs/UITipNoMoreMove.h"

#include "data/DataStatistics.h"
#include "messages/EventManager.h"
#include "messages/MsgType.h"
#include "screens/UIGame.h"
#include "screens/dialogs/DialogServices.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {
namespace {

void Post(const std::string& message) {
    if (auto* events = flow::EventManager::Instance()) events->PostMessage(message);
}

}  // namespace

void UITipNoMoreMove::InitWidgets() {
    videoGetButton = WeakOf(FindWidget<UIButton>("videoGetButton"));
    useGetButton = WeakOf(FindWidget<UIButton>("useGetButton"));
    closeButton = WeakOf(FindWidget<UIButton>("closeButton"));
    newGameButton = WeakOf(FindWidget<UIButton>("newGameButton"));
    auto bind = [this](UIButton* button, void (UITipNoMoreMove::*action)()) {
        SetBtnOnClick(button, [self = Weak<UITipNoMoreMove>(), action] {
            if (UITipNoMoreMove* dialog = self.Get()) (dialog->*action)();
        });
    };
    bind(videoGetButton.Get(), &UITipNoMoreMove::OnVideoUseClick);
    bind(useGetButton.Get(), &UITipNoMoreMove::OnUseClick);
    bind(newGameButton.Get(), &UITipNoMoreMove::OnNewGameClick);
    bind(closeButton.Get(), &UITipNoMoreMove::OnCancelClick);
}

void UITipNoMoreMove::BeforeShow() {
    if (UIButton* video = videoGetButton.Get())
        video->interactable = canUseMagicWand && DialogServices::Current().IsVideoReady();
    // Without a card to lift the wand would do nothing, so it is not offered.
    if (UIButton* use = useGetButton.Get()) use->interactable = canUseMagicWand;
}

void UITipNoMoreMove::OnVideoUseClick() {
    DialogServices& services = DialogServices::Current();
    services.OnEvent("NoMoreMove:VideoMagicWand");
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
    afterCloseCallback = [] {
        const auto* statistics = data::DataStatistics::Instance();
        DialogServices::Current().ShowSmartInterstitial(statistics ? statistics->AllplayTimes() : 0);
        if (UIGame* game = UIGame::gInstance()) game->StartGame();
    };
    Close(true);
}

void UITipNoMoreMove::OnCancelClick() {
    Close(true);
}

}  // namespace screens
