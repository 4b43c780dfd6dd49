/*
 * Hands loading, showing and destroying to the network; once that is gone, only Destroy still has
 * an effect, on the ad's own state.
 */
#include "ads/sim/SimFullScreenAd.h"

#include "ads/sim/SimulatedAdNetwork.h"

namespace pz::sim {

SimFullScreenAd::~SimFullScreenAd() {
    Destroy();
}

void SimFullScreenAd::LoadAd() {
    if (auto network = network_.lock()) network->Load(ad_);
}

void SimFullScreenAd::Show(std::function<void()> onReward) {
    if (auto network = network_.lock()) network->Show(ad_, std::move(onReward));
}

void SimFullScreenAd::Destroy() {
    // The destructor calls this too, so a repeated call must end here.
    if (ad_->destroyed()) return;
    if (auto network = network_.lock())
        network->Destroy(ad_);
    else
        ad_->SetState(SimAd::State::Destroyed);
}

AdResponseInfo SimFullScreenAd::ResponseInfo() const {
    return {std::string(SimulatedAdNetwork::kAdapterName)};
}

}  // namespace pz::sim
