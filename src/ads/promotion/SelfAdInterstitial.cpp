/*
 * Binds the interstitial's buttons and, when shown, picks a picture to suit the screen. The owner
 * sets adUnit before Show, because the picture's path is taken from it.
 */
#include "ads/promotion/SelfAdInterstitial.h"

#include "ads/promotion/SelfAd.h"
#include "ads/promotion/SelfAdAnalytics.h"
#include "ads/promotion/SelfAdPicture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace pz {

void SelfAdInterstitial::InitWidgets() {
    boxRect = screens::WeakOf(FindWidget("boxRect"));
    uiAdImage = screens::WeakOf(FindWidget<engine::Image>("uiAdImage"));
    uiCloseBtn = screens::WeakOf(FindWidget<engine::Button>("uiCloseBtn"));
    uiAdImageBtn = screens::WeakOf(FindWidget<engine::Button>("uiAdImageBtn"));
    // The handlers hold weak references, so a click that comes after the view is gone does
    // nothing.
    SetBtnOnClick(uiCloseBtn.Get(), [self = Weak<SelfAdInterstitial>()] {
        if (SelfAdInterstitial* view = self.Get()) view->Close(false);
    });
    SetBtnOnClick(uiAdImageBtn.Get(), [self = Weak<SelfAdInterstitial>()] {
        if (SelfAdInterstitial* view = self.Get())
            view->OnAdClick(SelfAdAnalytics::AD_RECOMMEND_INTERSTITIAL);
    });
}

void SelfAdInterstitial::Show(bool playAnim) {
    isPortrait = SelfAd::ScreenIsPortrait();
    PzFloatDialog::Show(playAnim);
    // Without a campaign the path is empty, and Load then only hides the image.
    SelfAdPicture::Load(uiAdImage, SpriteName(), adUnit ? adUnit->GetInterstitial(isPortrait) : "");
}

}  // namespace pz
