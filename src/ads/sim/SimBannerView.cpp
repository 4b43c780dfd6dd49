/*
 * Passes each banner call to the network along with the shared ad state. Once the network is gone,
 * loading, showing, hiding and placing do nothing, while Destroy still marks the ad destroyed.
 */
#include "ads/sim/SimBannerView.h"

#include "ads/sim/SimulatedAdNetwork.h"

namespace pz::sim {

SimBannerView::~SimBannerView() {
    Destroy();
}

void SimBannerView::LoadAd() {
    if (auto network = network_.lock()) network->Load(ad_);
}

void SimBannerView::Show() {
    if (auto network = network_.lock()) network->ShowBanner(ad_, true);
}

void SimBannerView::Hide() {
    if (auto network = network_.lock()) network->ShowBanner(ad_, false);
}

void SimBannerView::SetPosition(BannerPlacement placement, int x, int y) {
    if (auto network = network_.lock()) network->PlaceBanner(ad_, placement, x, y);
}

void SimBannerView::Destroy() {
    // Lets the destructor follow an explicit Destroy without a second round through the network.
    if (ad_->destroyed()) return;
    if (auto network = network_.lock())
        network->Destroy(ad_);
    else
        ad_->SetState(SimAd::State::Destroyed);
}

AdResponseInfo SimBannerView::ResponseInfo() const {
    return {std::string(SimulatedAdNetwork::kAdapterName)};
}

}  // namespace pz::sim
