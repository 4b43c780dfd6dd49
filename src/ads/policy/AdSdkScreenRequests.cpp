#include "ads/policy/AdSdkScreenRequests.h"

#include "ads/core/AdSdk.h"
#include "platform/core/PzLog.h"

namespace pz {

void AdSdkScreenRequests::ShowSmartInterstitial(int playtimes, const std::vector<std::string>& exclusions) {
    // The game goes on whether or not an ad shows; the answer is only logged.
    AdSdk* sdk = AdSdk::Instance();
    const bool shown = sdk && sdk->ShowSmartInterstitial(playtimes, exclusions);
    PzLog::Info("ShowSmartInterstitial " + std::to_string(playtimes) + (shown ? ": shown" : ": not shown"));
}

bool AdSdkScreenRequests::IsVideoReady() {
    AdSdk* sdk = AdSdk::Instance();
    return sdk && sdk->IsVideoReady();
}

void AdSdkScreenRequests::ShowRewardedVideo(pz::Callback<bool> watched) {
    if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowRewardedVideo(std::move(watched));
}

}  // namespace pz
