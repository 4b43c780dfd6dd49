/*
 * Binds the quit dialog's buttons and shows it with a campaign's picture. The campaign has to be
 * in adUnit before ShowQuitDialog, which reads the orientation, shows the view and then starts the
 * picture's loading.
 */
#include "ads/promotion/SelfAdQuitDialog.h"

#include "ads/promotion/SelfAd.h"
#include "ads/promotion/SelfAdAnalytics.h"
#include "ads/promotion/SelfAdPicture.h"
#include "engine/App.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/dialogs/WidgetRef.h"

namespace pz {

void SelfAdQuitDialog::InitWidgets() {
    boxRect = screens::WeakOf(FindWidget("boxRect"));
    uiAdImage = screens::WeakOf(FindWidget<engine::Image>("uiAdImage"));
    uiCloseBtn = screens::WeakOf(FindWidget<engine::Button>("uiCloseBtn"));
    uiMoreBtn = screens::WeakOf(FindWidget<engine::Button>("uiMoreBtn"));
    uiExitBtn = screens::WeakOf(FindWidget<engine::Button>("uiExitBtn"));
    uiAdImg = screens::WeakOf(FindWidget<engine::Button>("uiAdImg"));
    uiChild = screens::WeakOf(FindWidget("uiChild"));
    // The close and more buttons share this handler: both just close the dialog.
    const auto close = [self = Weak<SelfAdQuitDialog>()] {
        if (SelfAdQuitDialog* view = self.Get()) view->Close(false);
    };
    SetBtnOnClick(uiCloseBtn.Get(), close);
    SetBtnOnClick(uiMoreBtn.Get(), close);
    SetBtnOnClick(uiExitBtn.Get(), [self = Weak<SelfAdQuitDialog>()] {
        if (SelfAdQuitDialog* view = self.Get()) view->Exit();
    });
    SetBtnOnClick(uiAdImg.Get(), [self = Weak<SelfAdQuitDialog>()] {
        if (SelfAdQuitDialog* view = self.Get()) view->OnAdClick(SelfAdAnalytics::AD_RECOMMEND_QUIT);
    });
}

void SelfAdQuitDialog::ShowQuitDialog() {
    isPortrait = SelfAd::ScreenIsPortrait();
    Show(false);
    // The inherited Show knows nothing of the picture, so it is loaded here; plain Show would
    // leave the image as it was.
    SelfAdPicture::Load(uiAdImage, SpriteName(), adUnit ? adUnit->GetInterstitial(isPortrait) : "");
}

void SelfAdQuitDialog::Exit() {
    // Taken before Close, so the last step needs nothing from the view once its close steps have
    // begun.
    engine::App& game = app();
    Close(false);
    game.Service<engine::PlatformServices>().MoveToBack();
}

}  // namespace pz
