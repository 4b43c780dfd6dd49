#pragma once
// What the ad policy starts or opens through its module seam, served by this game's own modules: the
// analytics providers (with the attribution service), the reminders, and the consent dialog. Install
// also gives the ad core the rating controller's rated flag ("ad_after_rate" holds ads back until then).

#include <memory>

#include "ads/policy/AdLogicModules.h"

namespace pz {

class PlatformAdModules : public AdLogicModules {
  public:
    void InitAnalytics(const std::vector<std::string>& providers) override;
    void InitNotifications(NotificationsOn notificationsOn) override;
    void ShowGDPRDialog(engine::Node& canvas) override;

    // For the current app; answers what it installed, for a module that wraps it (the promotion's).
    static std::shared_ptr<AdLogicModules> Install();
};

}  // namespace pz
