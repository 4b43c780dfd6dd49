#pragma once
// Shows one due reminder on the desktop. A click on it (where the desktop's service supports actions)
// comes back through `onClicked` with the reminder's id, on the main thread, from Poll.

#include <functional>

#include "platform/notifications/LocalNotification.h"

namespace pz {

class DesktopNotifier {
  public:
    virtual ~DesktopNotifier() = default;
    // Answers false when the reminder could not be shown.
    virtual bool Show(const LocalNotification& notification) = 0;
    // Handles what the desktop sent since the last frame.
    virtual void Poll() {}
    // Whether something on screen may still send a click, so the app must keep polling.
    [[nodiscard]] virtual bool AwaitsClicks() const { return false; }

    std::function<void(int id)> onClicked;
};

}  // namespace pz
