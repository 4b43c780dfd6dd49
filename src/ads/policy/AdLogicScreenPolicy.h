#pragma once
// The game's ad policy behind the loading screen and the back key; Install puts it and the ad core's
// requests in place for the current app.

#include "screens/AdPolicy.h"

namespace pz {

class AdLogicScreenPolicy : public screens::AdPolicy {
  public:
    void Init(engine::Node* adCanvas, NotificationsOn notificationsOn) override;
    void ShowUpgradeDialog() override;
    void ShowQuit() override;

    // The policy, the interstitial and video requests of every screen, for the current app.
    static void Install();
};

}  // namespace pz
