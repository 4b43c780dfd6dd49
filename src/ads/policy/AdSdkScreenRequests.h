#pragma once
// The ad core behind the screens' requests: the interstitial between games and the rewarded videos
// of the daily replay, the magic wand and the theme unlocks all go to AdSdk.

#include "screens/AdSdkRequests.h"
#include "screens/RewardedVideoAds.h"

namespace pz {

class AdSdkScreenRequests : public screens::AdSdkRequests, public screens::RewardedVideoAds {
  public:
    void ShowSmartInterstitial(int playtimes, const std::vector<std::string>& exclusions) override;
    [[nodiscard]] bool IsVideoReady() override;
    // `watched` runs at most once, and only when a video was shown: true for a finished video.
    void ShowRewardedVideo(pz::Callback<bool> watched) override;
};

}  // namespace pz
