/*
 * Adapts the promotion to the ad item interface. Init reads the sources from the config, starts
 * SelfAd and looks for the interstitial view; the show calls then check that own ads are on, take
 * a campaign and hand it to that view. When the view closes, its callback reports
 * interstitial_closed through the item. The view is held weakly, since it belongs to the canvas.
 */
#include "ads/promotion/SelfAdWrapper.h"

#include "ads/config/AdConfig.h"
#include "ads/core/AdSdk.h"
#include "ads/promotion/SelfAd.h"
#include "ads/promotion/SelfAdInterstitial.h"
#include "engine/Node.h"
#include "platform/core/PzLog.h"

namespace pz {

void SelfAdWrapper::Init(engine::Node* parent, EventCallback callback) {
    AdBase::Init(parent, std::move(callback));
    OptionDict opts;
    // Without a config the options stay empty, and the lookups below get "" as their default.
    if (AdConfig* config = AdConfig::Instance()) opts = config->GetOpts("own_opts");
    const std::string confUrl = AdConfig::GetOptAsString(opts, "conf", "");
    const std::string iconUrl = AdConfig::GetOptAsString(opts, "icon_url", "");
    const std::string picUrl = AdConfig::GetOptAsString(opts, "pic_url", "");
    canvasGo = parent ? parent->Weak() : engine::WeakRef<engine::Node>{};
    // Finding no view here is no failure: ShowInterstitial looks again when it needs one.
    if (parent)
        if (auto* view = parent->GetComponentInChildren<SelfAdInterstitial>(true))
            uiInterstitial = view->Weak<SelfAdInterstitial>();
    PzLog::Info("AdSdk selfad wrapper Init confUrl: " + confUrl);
    PzLog::Info("AdSdk selfad wrapper Init iconUrl: " + iconUrl);
    PzLog::Info("AdSdk selfad wrapper Init picUrl: " + picUrl);
    selfAd = SelfAd::Instance();
    if (selfAd) selfAd->Init(confUrl, iconUrl, picUrl);
}

void SelfAdWrapper::ShowBanner() {
    PzLog::Info("SelfAdWrapper ShowBanner: the promotion has no banner");
}

void SelfAdWrapper::HideBanner() {
    PzLog::Info("SelfAdWrapper HideBanner: the promotion has no banner");
}

// Asks for the screen's orientation at this moment, so an answer should not be kept across a
// rotation.
bool SelfAdWrapper::IsInterstitalLoaded() {
    SelfAd* promotion = SelfAd::Instance();
    return promotion && promotion->InterstitialReady(SelfAd::ScreenIsPortrait());
}

// A missing SDK counts as off. `call` only names the caller in the log.
bool SelfAdWrapper::SelfAdsOn(const char* call) {
    AdSdk* sdk = AdSdk::Instance();
    if (sdk && sdk->IsShowSelfAd()) return true;
    PzLog::Info(std::string("SelfAdWrapper ") + call + ": AdSdk.Instance.IsShowSelfAd() : False");
    return false;
}

void SelfAdWrapper::ShowInterstitial() {
    if (!SelfAdsOn("ShowInterstitial")) return;
    SelfAd* promotion = SelfAd::Instance();
    if (!promotion) return;
    // No campaign means a silent return: nothing is shown and no close event follows.
    if (auto campaign = promotion->GetInterstitial(SelfAd::ScreenIsPortrait()))
        ShowInterstitial(std::move(campaign), "Interstitial");
}

// The item must be owned by a shared_ptr, as the one from CreateSelfAdItem is, because the close
// callback is built from shared_from_this(). The switch is checked here too, since callers such as
// the gift icon come with their own campaign and skip the overload above.
void SelfAdWrapper::ShowInterstitial(std::shared_ptr<SelfAdCampaign> campaign, const std::string& tracking) {
    if (!SelfAdsOn("ShowInterstitial")) return;
    // Looks the view up by name when Init found none or it has since been destroyed. Nothing is
    // built here.
    if (!uiInterstitial) {
        PzLog::Info("uiInterstitial == null create one!");
        if (engine::Node* canvas = canvasGo.Get())
            if (engine::Node* child = canvas->Find(SelfAdInterstitial::kName))
                if (auto* view = child->GetComponent<SelfAdInterstitial>())
                    uiInterstitial = view->Weak<SelfAdInterstitial>();
    }
    SelfAdInterstitial* view = uiInterstitial.Get();
    // Both checks come before the view is touched, so a call that fails leaves its campaign and
    // callback as they were.
    if (!campaign) {
        PzLog::Info("adUnit == null!!!!");
        return;
    }
    if (!view) {
        PzLog::Warning("SelfAdWrapper: the ads canvas has no " + std::string(SelfAdInterstitial::kName));
        return;
    }
    // Must precede Show, which picks the picture from adUnit. The callback below holds the item
    // weakly, so a view that stays on the canvas does not keep the item alive.
    view->adUnit = std::move(campaign);
    view->tracking = tracking;
    // The core runs its close callback and brings the banner back when it hears the item close.
    view->afterCloseCallback = [self = std::weak_ptr<AdBase>(shared_from_this())] {
        if (auto item = self.lock()) item->SafeCallback(AdEvent::interstitial_closed);
    };
    view->Show(false);
}

std::shared_ptr<SelfAdCampaign> SelfAdWrapper::FindCampaign(const std::string& id, bool isPortrait) {
    SelfAd* promotion = SelfAd::Instance();
    std::shared_ptr<SelfAdCampaign> campaign;
    // The out parameter counts only when the call returns true; otherwise the caller gets null.
    if (promotion && promotion->TryGetAdCampaign(id, isPortrait, campaign)) return campaign;
    return nullptr;
}

std::shared_ptr<SelfAdCampaign> SelfAdWrapper::GetInterstitialCampaign(bool isPortrait) {
    SelfAd* promotion = SelfAd::Instance();
    return promotion ? promotion->GetInterstitial(isPortrait) : nullptr;
}

}  // namespace pz
