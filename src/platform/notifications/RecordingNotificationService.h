#pragma once
// A notification service that keeps what it is asked in memory, replacing by id as a phone's service
// does, and lets a test deliver or click a notification. Times come from the app's local clock.

#include <string>
#include <vector>

#include "engine/App.h"
#include "platform/notifications/LocalNotificationService.h"

namespace pz {

class RecordingNotificationService : public LocalNotificationService {
  public:
    explicit RecordingNotificationService(engine::App& app, bool initResult = true)
        : app_(app), initResult_(initResult) {}

    bool Initialize(const InitSettings& settings) override;
    void SetApplicationBadge(int count) override;
    [[nodiscard]] bool CanScheduleExactAlarms() override { return exactAlarms; }
    void ScheduleOneTime(std::int64_t delaySeconds, const std::string& title, const std::string& text, int id,
                         const std::optional<NotificationUserData>& userData, const std::string& profile,
                         int badgeNumber) override;
    void ScheduleRepeating(const engine::DateTime& first, std::int64_t intervalSeconds,
                           const std::string& title, const std::string& text, int id,
                           const std::optional<NotificationUserData>& userData, const std::string& profile,
                           int badgeNumber) override;
    void SetEnabled(bool enabled) override;
    [[nodiscard]] bool IsEnabled() const override { return enabled_; }
    void CancelAll() override;

    // What is scheduled now, in the order first scheduled.
    [[nodiscard]] const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    [[nodiscard]] const LocalNotification* Find(int id) const;
    // Every call in order ("Initialize", "SetApplicationBadge 0", "ScheduleOneTime 86400", "CancelAll", ...).
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    // Delivers the scheduled notification as the device would: received, then optionally clicked.
    void Deliver(int id, bool click);

    bool exactAlarms = true;
    std::vector<std::optional<NotificationUserData>> userDataSeen;  // as passed, per schedule call
    InitSettings initSettings;

  private:
    void Store(LocalNotification notification);

    engine::App& app_;
    bool initResult_;
    bool enabled_ = true;
    std::vector<LocalNotification> scheduled_;
    std::vector<std::string> calls_;
};

}  // namespace pz
