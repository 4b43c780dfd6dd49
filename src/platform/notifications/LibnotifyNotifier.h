#pragma once
// Reminders through the desktop notification service on the session bus (libnotify). A click on a
// reminder arrives as its "default" action while Poll runs the bus's pending messages.

#include <memory>
#include <string>
#include <vector>

#include "platform/notifications/DesktopNotifier.h"

namespace pz {

class LibnotifyNotifier : public DesktopNotifier {
  public:
    LibnotifyNotifier();
    ~LibnotifyNotifier() override;
    LibnotifyNotifier(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

    // Whether a session bus can be reached at all: libnotify would otherwise try to start one.
    [[nodiscard]] static bool SessionBusPresent();

    bool Show(const LocalNotification& notification) override;
    void Poll() override;
    [[nodiscard]] bool AwaitsClicks() const override { return !shown_.empty(); }

    struct Shown;  // one notification on screen, with what its click needs

  private:
    void DropClosed();

    void* bus_ = nullptr;  // the session bus connection (GDBusConnection), held while we use it
    bool started_ = false;
    bool actions_ = false;  // the server supports actions, so a click can reach us
    std::vector<std::unique_ptr<Shown>> shown_;
};

}  // namespace pz
