/*
 * Joins a weak reference to the network with the shared state of one ad: handlers and the loaded
 * check go straight to that state, the rest through the network.
 */
#pragma once
// An interstitial, rewarded, rewarded-interstitial or app-open ad of the simulated network.

#include <memory>

#include "ads/mobileads/MobileAdsService.h"
#include "ads/sim/SimAd.h"

namespace pz::sim {

class SimulatedAdNetwork;

class SimFullScreenAd : public FullScreenAd {
  public:
    SimFullScreenAd(std::weak_ptr<SimulatedAdNetwork> network, std::shared_ptr<SimAd> ad)
        : network_(std::move(network)), ad_(std::move(ad)) {}
    ~SimFullScreenAd() override;

    void SetHandlers(FullScreenHandlers handlers) override { ad_->SetHandlers(std::move(handlers)); }
    void LoadAd() override;
    // False again from the moment the ad is shown, until another load fills.
    [[nodiscard]] bool IsLoaded() const override { return ad_->state() == SimAd::State::Loaded; }
    void Show(std::function<void()> onReward) override;
    void Destroy() override;
    [[nodiscard]] AdResponseInfo ResponseInfo() const override;

  private:
    // Weak, so an ad kept by its owner does not keep the network alive.
    std::weak_ptr<SimulatedAdNetwork> network_;
    std::shared_ptr<SimAd> ad_;
};

}  // namespace pz::sim
