#pragma once
// The modules the ad policy starts or opens but does not own: analytics, the reminders, the consent
// dialog, and the cross-promotion pieces (the "own" item and the quit dialog with a promoted app).
// Each module installs its implementation per app; until it does, a call only leaves a log line and
// reports nothing done (no item, no dialog shown).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace pz {

class AdBase;
class SelfAdCampaign;

class AdLogicModules {
  public:
    // Whether the player wants reminders.
    using NotificationsOn = std::function<bool()>;

    virtual ~AdLogicModules() = default;

    // The analytics providers by name, in the order they are to be started (the fan-out and the
    // attribution service start here).
    virtual void InitAnalytics(const std::vector<std::string>& providers);
    virtual void InitNotifications(NotificationsOn notificationsOn);
    // The consent dialog under `canvas`, when the consent record says it was not shown yet.
    virtual void ShowGDPRDialog(engine::Node& canvas);
    // The "own" ad item (cross-promotion), or none.
    [[nodiscard]] virtual std::shared_ptr<AdBase> CreateSelfAdItem();
    // Shows the quit dialog with a promoted app under `canvas`; false when it did not.
    virtual bool ShowQuitCampaign(engine::Node& canvas, const std::shared_ptr<SelfAdCampaign>& campaign);

    // The modules of the current app: the installed ones, else the logging ones.
    static AdLogicModules& Current();
    // Installs `modules` for the current app (null puts the logging ones back).
    static void Install(std::shared_ptr<AdLogicModules> modules);
};

}  // namespace pz
