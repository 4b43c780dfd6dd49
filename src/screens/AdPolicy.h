#pragma once
// What the loading screen and the game screen ask of the game's ad policy: bring the in-house
// library up, offer the upgrade dialog once the game screen shows, and answer the back key. The
// policy sits above the screens, so it installs itself per app; until it does, the library is not
// started (logged) and the back key opens the plain quit window.

#include <functional>
#include <memory>

namespace engine {
class Node;
}

namespace screens {

class AdPolicy {
  public:
    // Whether the player wants reminders, asked when the reminders start.
    using NotificationsOn = std::function<bool()>;

    virtual ~AdPolicy() = default;

    // The library's start-up, once, on the ad layer.
    virtual void Init(engine::Node* adCanvas, NotificationsOn notificationsOn);
    virtual void ShowUpgradeDialog();
    // The back key on the game screen with no dialog open.
    virtual void ShowQuit();

    // The policy of the current app: the installed one, else the one that only logs.
    static AdPolicy& Current();
    // Installs `policy` for the current app (null puts the logging one back).
    static void Install(std::shared_ptr<AdPolicy> policy);
};

}  // namespace screens
