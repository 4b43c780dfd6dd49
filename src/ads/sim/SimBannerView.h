#pragma once
// A banner view of the simulated network; every call is forwarded to the network on the main thread.

#include <memory>

#include "ads/mobileads/MobileAdsService.h"
#include "ads/sim/SimAd.h"

namespace pz::sim {

class SimulatedAdNetwork;

class SimBannerView : public BannerView {
  public:
    SimBannerView(std::weak_ptr<SimulatedAdNetwork> network, std::shared_ptr<SimAd> ad)
        : network_(std::move(network)), ad_(std::move(ad)) {}
    ~SimBannerView() override;

    void SetHandlers(BannerHandlers handlers) override { ad_->SetHandlers(std::move(handlers)); }
    void LoadAd() override;
    void Show() override;
    void Hide() override;
    void SetPosition(BannerPlacement placement, int x, int y) override;
    void Destroy() override;
    [[nodiscard]] AdResponseInfo ResponseInfo() const override;

  private:
    std::weak_ptr<SimulatedAdNetwork> network_;
    std::shared_ptr<SimAd> ad_;
};

}  // namespace pz::sim
