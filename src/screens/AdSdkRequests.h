#pragma once
// What the screens ask of the ad core: an interstitial between games and rewarded videos. The ad core
// sits above the screens, so it implements this and installs itself per app; until it does, every
// request is logged and no video is ever ready (nothing is shown, nothing is rewarded).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Callback.h"

namespace screens {

class AdSdkRequests {
  public:
    virtual ~AdSdkRequests() = default;

    // The ad policy decides whether one shows; `playtimes` is the statistics' play count.
    virtual void ShowSmartInterstitial(int playtimes, const std::vector<std::string>& exclusions);
    [[nodiscard]] virtual bool IsVideoReady();
    // `watched` is told whether the video was watched to its end.
    virtual void ShowRewardedVideo(pz::Callback<bool> watched);

    // The requests of the current app: the installed ad core, else the logging one.
    static AdSdkRequests& Current();
    // Installs `core` for the current app (null puts the logging one back).
    static void Install(std::shared_ptr<AdSdkRequests> core);
};

}  // namespace screens
