#pragma once
// The device's local notification service as the reminder manager uses it. A phone's service keeps
// one notification per id: scheduling an id again replaces the earlier one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/LocalDateTime.h"
#include "platform/notifications/LocalNotification.h"

namespace pz {

class LocalNotificationService {
  public:
    struct InitSettings {
        bool handleReceivedInApp = true;
        int firstId = 0;
        bool incrementalIds = false;
    };

    virtual ~LocalNotificationService() = default;

    // Answers whether the service is usable.
    virtual bool Initialize(const InitSettings& settings) = 0;
    virtual void SetApplicationBadge(int count) = 0;
    // Phones may refuse exact alarms; a desktop always allows them.
    [[nodiscard]] virtual bool CanScheduleExactAlarms() { return true; }
    virtual void ScheduleOneTime(std::int64_t delaySeconds, const std::string& title, const std::string& text,
                                 int id, const std::optional<NotificationUserData>& userData,
                                 const std::string& profile, int badgeNumber) = 0;
    virtual void ScheduleRepeating(const engine::DateTime& first, std::int64_t intervalSeconds,
                                   const std::string& title, const std::string& text, int id,
                                   const std::optional<NotificationUserData>& userData,
                                   const std::string& profile, int badgeNumber) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    virtual void CancelAll() = 0;
    // A phone's service works on its own; one inside the app is given each frame to deliver what fell due.
    virtual void Update() {}

    // Set by the manager before Initialize; called on the main thread.
    std::function<void(const LocalNotification&)> onClicked;
    std::function<void(const std::vector<LocalNotification>&)> onReceived;
    std::function<void()> onStateChanged;
};

}  // namespace pz
