/*
 * Provides a fallback that never has a video ready, and the per-app slot for a real
 * implementation. Current chooses between them on each call, so an installation takes effect from
 * the next one.
 */
#include "screens/RewardedVideoAds.h"

#include "engine/App.h"
#include "engine/Log.h"

namespace screens {
namespace {

struct Installed {
    std::shared_ptr<RewardedVideoAds> ads;
};

RewardedVideoAds& NoAdCore() {
    static RewardedVideoAds ads;  // stateless, so one for every app is fine
    return ads;
}

}  // namespace

bool RewardedVideoAds::IsVideoReady() {
    engine::Log::Info("rewarded video: no ad core installed, not ready");
    return false;
}

void RewardedVideoAds::ShowRewardedVideo(pz::Callback<bool> done) {
    engine::Log::Info("rewarded video: no ad core installed, nothing shown");
    // Runs before ShowRewardedVideo returns, so the caller's state must be ready beforehand. An
    // empty callback is allowed.
    if (done) done(false);
}

RewardedVideoAds& RewardedVideoAds::Current() {
    engine::App* app = engine::App::Current();
    if (!app) return NoAdCore();
    const auto& installed = app->Service<Installed>().ads;
    return installed ? *installed : NoAdCore();
}

void RewardedVideoAds::Install(std::shared_ptr<RewardedVideoAds> ads) {
    if (engine::App* app = engine::App::Current()) app->Service<Installed>().ads = std::move(ads);
}

}  // namespace screens
