#pragma once
// The local notification service on the desktop. The schedule lives in "PzSdk/notifications.json"
// under the data folder (in memory without one); scheduling an id again replaces it, as on a phone.
// While the app runs, reminders that fall due are shown through the desktop's notification service
// (libnotify over the session bus when there is one; otherwise the reminder is logged) and reported
// as received. Reminders that fell due while the app was closed are shown once at the next start,
// however many repeats were missed. A click on a shown reminder raises the window and is reported.
// The file is written on a thread of its own (ScheduleWriter), so scheduling never waits for the disk.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/App.h"
#include "platform/notifications/DesktopNotifier.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/notifications/NotificationSchedule.h"
#include "platform/notifications/ScheduleWriter.h"

namespace pz {

class DesktopNotificationService : public LocalNotificationService {
  public:
    static constexpr const char* kScheduleFile = "PzSdk/notifications.json";

    // Without a notifier: libnotify when a session bus is present, else the log.
    explicit DesktopNotificationService(engine::App& app,
                                        std::unique_ptr<DesktopNotifier> notifier = nullptr);
    ~DesktopNotificationService() override;
    DesktopNotificationService(const DesktopNotificationService&) = delete;
    DesktopNotificationService& operator=(const DesktopNotificationService&) = delete;

    bool Initialize(const InitSettings& settings) override;
    void SetApplicationBadge(int count) override;
    void ScheduleOneTime(std::int64_t delaySeconds, const std::string& title, const std::string& text, int id,
                         const std::optional<NotificationUserData>& userData, const std::string& profile,
                         int badgeNumber) override;
    void ScheduleRepeating(const engine::DateTime& first, std::int64_t intervalSeconds,
                           const std::string& title, const std::string& text, int id,
                           const std::optional<NotificationUserData>& userData, const std::string& profile,
                           int badgeNumber) override;
    void SetEnabled(bool enabled) override;
    [[nodiscard]] bool IsEnabled() const override { return contents_.enabled; }
    void CancelAll() override;

    [[nodiscard]] const std::vector<LocalNotification>& scheduled() const { return contents_.notifications; }
    [[nodiscard]] int badge() const { return badge_; }
    // Shows and reports every reminder due by now.
    void Update() override { DeliverDue(); }
    void DeliverDue();
    // Returns once the schedule file holds every change made so far.
    void Flush();

  private:
    static constexpr double kClickPoll = 0.25;

    void RequestNextFrame(std::int64_t now);
    void Store(LocalNotification notification);
    void Save();
    void ReportWriteErrors();
    void Clicked(int id);
    [[nodiscard]] std::int64_t Now() const;

    engine::App& app_;
    std::unique_ptr<DesktopNotifier> notifier_;
    std::filesystem::path file_;
    std::shared_ptr<ScheduleWriter> writer_;  // none without a data folder
    NotificationSchedule::Contents contents_;
    std::vector<LocalNotification> shown_;  // what a click can refer to
    int badge_ = 0;
    bool initialised_ = false;
};

}  // namespace pz
