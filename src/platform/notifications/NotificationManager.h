#pragma once
// Plans the local reminders that bring the player back: by default six one-time reminders between one
// and twenty-five days ahead, or daily reminders at clock hours, as the option string "notification"
// of the remote configuration says. Started once at launch with the game's setting function; the
// options dialog switches reminders off and on.
//
//   NotificationManager::Instance()->Init([] { return PzNotificationSetting{setting->GetNotification()}; });

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "platform/core/Singleton.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/notifications/PzNotificationSetting.h"

namespace pz {

class NotificationManager : public Singleton<NotificationManager> {
  public:
    std::vector<std::string> nofictionText{
        "There is new game mode unlocked, come to play!", "I miss you so much. Please come back.",
        "Time to restart your daily challenge, good luck!", "Daily spin is ready! Good luck!",
        "Got tired? Now is the time to relax!"};
    std::string notificationStr = "24,72,120,360,480,600";
    bool ready = false;
    NotificationSettingCallback ntfSetting;
    bool alarmState = true;

    // Where reminders go; the desktop service of this app unless one was given before Init.
    void SetService(std::shared_ptr<LocalNotificationService> service) { service_ = std::move(service); }
    [[nodiscard]] LocalNotificationService* service() const { return service_.get(); }
    // Where the analytics events go instead of the analytics manager (tests listen here).
    void SetAnalytics(std::function<void(const std::string&)> onEvent) { onEvent_ = std::move(onEvent); }

    // Once per app: a later call does nothing.
    void Init(NotificationSettingCallback checkNtfSetting);
    [[nodiscard]] bool IsNtfOn() const;
    void LogNtfState();
    void SetNotificationsEnabled(bool enabled);
    [[nodiscard]] bool IsNotificationsEnabled() const;
    void CancelAllNotifications();
    [[nodiscard]] std::string GetNofictionText();

    void SetOneTimeNotification(const std::string& timeSpan,
                                const std::optional<NotificationUserData>& userData);
    void SetRepeatNotification(const std::string& timeSpan,
                               const std::optional<NotificationUserData>& userData);
    void TestSetOneTimeNotification(const std::string& timeSpan,
                                    const std::optional<NotificationUserData>& userData);
    void TestSetRepeatNotification(const std::string& timeSpan,
                                   const std::optional<NotificationUserData>& userData);
    engine::Routine SetNotification();
    void InitFirebaseMessage(const std::string& pushTopic);

    // The id of the daily reminder at clock hour `hour` (0-23). Each hour has its own, so a service
    // that keeps one notification per id keeps every hour.
    [[nodiscard]] static int DailyId(int hour) { return 1 + hour; }

  protected:
    void Update() override;

  private:
    void Report(const std::string& event);
    void ScheduleOnce(std::int64_t seconds, const std::optional<NotificationUserData>& userData);
    void ScheduleDaily(const engine::DateTime& first, std::int64_t interval, int id,
                       const std::optional<NotificationUserData>& userData);
    void WireServiceEvents();

    // Restarts the scheduling routine; a run still waiting for the configuration must never schedule
    // after the player switched reminders off.
    void RestartScheduling(bool start);

    std::shared_ptr<LocalNotificationService> service_;
    std::function<void(const std::string&)> onEvent_;
    engine::RoutineId scheduling_{};
    bool inited_ = false;
};

}  // namespace pz
