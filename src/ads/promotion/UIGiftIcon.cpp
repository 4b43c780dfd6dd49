/*
 * Shows a recommended campaign's icon and opens its interstitial on a tap. Awake binds the widgets
 * and hides the icon, ShowAdIcon asks the SDK for a campaign and loads its picture, and a tap uses
 * the campaign kept in currentCampaign.
 */
#include "ads/promotion/UIGiftIcon.h"

#include "ads/core/AdSdk.h"
#include "ads/promotion/SelfAdAnalytics.h"
#include "ads/promotion/SelfAdPicture.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/core/PzLog.h"
#include "screens/dialogs/WidgetRef.h"

namespace pz {

void UIGiftIcon::Awake() {
    uiGiftGo = screens::WeakOf(node().FindDeep("uiGiftGo"));
    uiGift = screens::WeakOf(
        node().FindDeep("uiGift") ? node().FindDeep("uiGift")->GetComponent<engine::Image>() : nullptr);
    engine::Node* button = node().FindDeep("uiGiftBtn");
    uiGiftBtn = screens::WeakOf(button ? button->GetComponent<engine::Button>() : nullptr);
    // Has to follow the binding of uiGiftGo, since HideIcon works through it.
    HideIcon();
    if (engine::Button* b = uiGiftBtn.Get())
        b->onClick.AddListener([self = Weak<UIGiftIcon>()] {
            if (UIGiftIcon* icon = self.Get()) icon->OnAdIconClick();
        });
}

void UIGiftIcon::OnDestroy() {
    // Released only here: the sprite name stays the same for the icon's life, and each ShowAdIcon
    // loads under it again.
    SelfAdPicture::Release(SpriteName());
}

void UIGiftIcon::HideIcon() {
    if (engine::Node* go = uiGiftGo.Get()) go->SetActive(false);
}

void UIGiftIcon::ShowAdIcon() {
    // Hiding first means that every early return below leaves the icon hidden.
    HideIcon();
    AdSdk* sdk = AdSdk::Instance();
    if (!sdk) return;
    if (!sdk->IsShowSelfAd()) {
        PzLog::Info("AdSdk.Instance.IsShowSelfAd() : False");
        return;
    }
    auto campaign = sdk->GetRecommendCampaign();
    if (!campaign) return;
    currentCampaign = campaign;
    // The holder appears at once, while Load keeps uiGift itself hidden until its picture is
    // there.
    if (engine::Node* go = uiGiftGo.Get()) go->SetActive(true);
    SelfAdPicture::Load(uiGift, SpriteName(), campaign->GetIconUnit());
}

void UIGiftIcon::OnAdIconClick() {
    PzLog::Info("UIGiftIcon OnAdIconClick " +
                (currentCampaign ? currentCampaign->id : std::string("(none)")));
    if (!currentCampaign) return;
    // Showing and reporting come before the refresh below, because ShowAdIcon may replace
    // currentCampaign with the next app.
    if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowInterstitial(currentCampaign, "IconInterstitial");
    SelfAdAnalytics::OnAdRecommendEvent(SelfAdAnalytics::AD_RECOMMEND_ICON, currentCampaign->id);
    if (oneTime)
        HideIcon();
    else
        ShowAdIcon();
}

std::string UIGiftIcon::SpriteName() const {
    return "UIGiftIcon#" + std::to_string(node().id());
}

}  // namespace pz
