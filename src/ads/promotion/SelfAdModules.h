#pragma once
// The promotion's answers to the ad policy: the "own" ad item, and the quit dialog with a promoted
// app. Install() puts them in place for the current app, keeping whatever else is installed there
// (analytics, reminders, consent) answering as before.

#include <memory>

#include "ads/policy/AdLogicModules.h"

namespace pz {

class SelfAdModules : public AdLogicModules {
  public:
    // `others`: the modules that answer everything but the promotion (null: the logging ones).
    explicit SelfAdModules(std::shared_ptr<AdLogicModules> others) : others_(std::move(others)) {}

    void InitAnalytics(const std::vector<std::string>& providers) override;
    void InitNotifications(NotificationsOn notificationsOn) override;
    void ShowGDPRDialog(engine::Node& canvas) override;
    [[nodiscard]] std::shared_ptr<AdBase> CreateSelfAdItem() override;
    bool ShowQuitCampaign(engine::Node& canvas, const std::shared_ptr<SelfAdCampaign>& campaign) override;

    // Also the desktop's installed-app query for the promotion.
    static void Install(std::shared_ptr<AdLogicModules> others = nullptr);

  private:
    AdLogicModules& Others();
    std::shared_ptr<AdLogicModules> others_;
};

}  // namespace pz
