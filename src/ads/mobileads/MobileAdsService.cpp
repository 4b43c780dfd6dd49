#include "ads/mobileads/MobileAdsService.h"

#include <utility>

#include "engine/App.h"

namespace pz {
namespace {

// One per app, so a test's world never sees another's service.
struct InstalledMobileAds {
    std::shared_ptr<MobileAdsService> service;
};

}  // namespace

void MobileAdsService::Install(engine::App& app, std::shared_ptr<MobileAdsService> service) {
    app.Service<InstalledMobileAds>().service = std::move(service);
}

std::shared_ptr<MobileAdsService> MobileAdsService::Current() {
    engine::App* app = engine::App::Current();
    if (!app) return nullptr;
    return app->Service<InstalledMobileAds>().service;
}

}  // namespace pz
