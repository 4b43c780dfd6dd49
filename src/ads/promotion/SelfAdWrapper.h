#pragma once
// The cross-promotion as an ad item (provider "own"): its interstitial is a promoted app's picture in
// the promotion's own view, ready once any campaign has a picture on disk. It has no banner.

#include <memory>
#include <string>

#include "ads/core/AdSelfBase.h"
#include "engine/WeakRef.h"

namespace pz {

class SelfAd;
class SelfAdInterstitial;

class SelfAdWrapper : public AdSelfBase {
  public:
    static constexpr int BANNER_HEIGHT = 0;

    SelfAd* selfAd = nullptr;
    engine::WeakRef<engine::Node> canvasGo;
    engine::WeakRef<SelfAdInterstitial> uiInterstitial;

    [[nodiscard]] std::string ToString() const override { return "own"; }
    // The item's priorities and ids, then the promotion's sources from "own_opts" and SelfAd.Init.
    void Init(engine::Node* parent, EventCallback callback) override;
    void ShowBanner() override;
    void HideBanner() override;
    [[nodiscard]] bool IsBannerLoaded() override { return false; }
    [[nodiscard]] bool IsInterstitalLoaded() override;
    void ShowInterstitial() override;
    void ShowInterstitial(std::shared_ptr<SelfAdCampaign> campaign, const std::string& tracking) override;

    [[nodiscard]] std::shared_ptr<SelfAdCampaign> FindCampaign(const std::string& id,
                                                               bool isPortrait) override;
    [[nodiscard]] std::shared_ptr<SelfAdCampaign> GetInterstitialCampaign(bool isPortrait) override;

  private:
    [[nodiscard]] static bool SelfAdsOn(const char* call);
};

}  // namespace pz
