#pragma once
// The cross-promotion item: an ad item that can also show a given campaign of the maker's own apps.
// The campaign type belongs to the promotion module above this one; here it only passes through.

#include <memory>
#include <string>

#include "ads/core/AdBase.h"

namespace pz {

class SelfAdCampaign;

class AdSelfBase : public AdBase {
  public:
    using AdBase::ShowInterstitial;
    virtual void ShowInterstitial(std::shared_ptr<SelfAdCampaign> /*campaign*/,
                                  const std::string& /*tracking*/) {}

    // What the core's campaign queries ask of the promotion module; the base knows no campaign.
    // The ready campaign of the app `id`, for the orientation.
    [[nodiscard]] virtual std::shared_ptr<SelfAdCampaign> FindCampaign(const std::string& /*id*/,
                                                                       bool /*isPortrait*/) {
        return nullptr;
    }
    // The campaign of the quit dialog, for the orientation.
    [[nodiscard]] virtual std::shared_ptr<SelfAdCampaign> GetInterstitialCampaign(bool /*isPortrait*/) {
        return nullptr;
    }
};

}  // namespace pz
