#pragma once
// The screens' view of the ad core's rewarded videos. The ad core sits beside the screens, so it
// installs an implementation per app; until it does, no video is ever ready and every call is logged.

#include <memory>

#include "platform/core/Callback.h"

namespace screens {

class RewardedVideoAds {
  public:
    virtual ~RewardedVideoAds() = default;

    [[nodiscard]] virtual bool IsVideoReady();
    // Shows a video; `done` hears whether it was watched to its end (and so earns the reward).
    virtual void ShowRewardedVideo(pz::Callback<bool> done);

    // The ads of the current app: the installed ones, else the ones that are never ready.
    static RewardedVideoAds& Current();
    // Installs `ads` for the current app (null puts the never-ready ones back).
    static void Install(std::shared_ptr<RewardedVideoAds> ads);
};

}  // namespace screens
