/*
 * Lets the automation harness read and drive the ads by looking up the live ad objects in the
 * scene and the simulated network behind the ad service. What is loaded comes from the ad items,
 * what is on screen comes from the network, and ad unit ids tie the two together to name a
 * provider. Missing objects lead to nulls, a false answer or no action, and nothing is created on
 * the way.
 */
#include "app/AdsHarness.h"

#include <memory>
#include <vector>

#include "ads/admob/AdOpenManager.h"
#include "ads/core/AdSdk.h"
#include "ads/sim/SimulatedAdNetwork.h"
#include "engine/App.h"
#include "engine/ui/Button.h"

namespace app {
namespace {

using pz::sim::AdSimFormat;
using pz::sim::SimulatedAdNetwork;

// Null when the current ad service is absent or is not the simulated one; the callers test for
// both in one go.
std::shared_ptr<SimulatedAdNetwork> Network() {
    return std::dynamic_pointer_cast<SimulatedAdNetwork>(pz::MobileAdsService::Current());
}

const std::string& UnitOf(const pz::AdBase& item, AdSimFormat format) {
    switch (format) {
        case AdSimFormat::Banner:
            return item.idBanner;
        case AdSimFormat::Interstitial:
            return item.idInterstitail;
        case AdSimFormat::Video:
            return item.idVideo;
        case AdSimFormat::RVInterstitial:
            return item.idRVInti;
        case AdSimFormat::AppOpen:
            // An ad item has no app-open unit. ProviderOf deals with that format before it gets
            // here, so the banner id below merely completes the switch.
            break;
    }
    return item.idBanner;
}

// The provider whose item asked for `unitId` in that format; the app-open ad is AdMob's.
nlohmann::json ProviderOf(engine::App& app, const std::string& unitId, AdSimFormat format) {
    if (format == AdSimFormat::AppOpen) {
        const auto* open = app.FindObjectOfType<pz::AdOpenManager>(true);
        return open && open->adUnitId == unitId ? nlohmann::json("admob") : nlohmann::json(nullptr);
    }
    if (const auto* sdk = app.FindObjectOfType<pz::AdSdk>(true))
        for (const auto& [name, item] : sdk->adList)
            if (item && UnitOf(*item, format) == unitId) return name;
    // A JSON null, meaning that no item claims this unit.
    return nullptr;
}

}  // namespace

nlohmann::json AdsHarness::Dump() const {
    nlohmann::json out = {{"banner", nullptr}, {"fullscreen", nullptr}, {"items", nlohmann::json::object()}};
    auto* sdk = app_.FindObjectOfType<pz::AdSdk>(true);
    if (sdk)
        for (const auto& [name, item] : sdk->adList) {
            // An entry may hold a null item; it is left out of "items" rather than shown as not
            // loaded.
            if (!item) continue;
            out["items"][name] = {{"banner", item->IsBannerLoaded()},
                                  {"interstitial", item->IsInterstitalLoaded()},
                                  {"video", item->IsVideoLoaded()},
                                  {"rvinterstitial", item->IsRVInterstitalLoaded()}};
        }
    const auto network = Network();
    if (!network) return out;
    // What is on screen, as the network draws it.
    for (const std::string& unit : network->VisibleBanners()) {
        out["banner"] = ProviderOf(app_, unit, AdSimFormat::Banner);
        // Stops at the first visible banner with a known provider. An unclaimed one leaves null
        // and the search goes on.
        if (!out["banner"].is_null()) break;
    }
    if (const auto showing = network->showing())
        out["fullscreen"] = {{"format", std::string(pz::sim::FormatName(showing->format))},
                             {"provider", ProviderOf(app_, showing->unitId, showing->format)}};
    return out;
}

// Tries the real button first so that its click handler runs, then asks the network directly if
// that did not end the ad.
bool AdsHarness::Close(std::string& error) {
    const auto network = Network();
    if (!network) return (error = "no simulated ad network", false);
    // The player's tap, when the button is on screen; the network's own answer says why not.
    if (engine::Node* canvas = app_.FindByPath("UIControl/CanvasAd"))
        if (engine::Node* close =
                canvas->Find(std::string(pz::sim::AdSimOverlay::kFullScreenNode) + "/BtnClose");
            close && close->activeInHierarchy())
            if (auto* button = close->GetComponent<engine::Button>()) {
                button->Click();
                // A click alone proves nothing, so success is read from the network. If the ad
                // still shows, control falls through to PressClose, which fills in the reason.
                if (!network->showing()) return true;
            }
    return network->PressClose(error);
}

// No network and no showing ad look the same to the caller: an empty result and one shared
// message.
std::optional<double> AdsHarness::CountdownLeft(std::string& error) const {
    const auto network = Network();
    const auto left = network ? network->CountdownLeft() : std::nullopt;
    if (!left) error = "no full-screen ad is showing";
    return left;
}

// Without an ad core there is nothing to wait for, so the answer is false.
bool AdsHarness::EventsPending() const {
    const auto* sdk = app_.FindObjectOfType<pz::AdSdk>(true);
    return sdk && sdk->HasPendingAdEvents();
}

void AdsHarness::PumpEvents() {
    if (auto* sdk = app_.FindObjectOfType<pz::AdSdk>(true)) sdk->PumpAdEvents();
}

}  // namespace app
