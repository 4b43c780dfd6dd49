/*
 * Decides which reminders exist and passes them to a LocalNotificationService, which keeps and
 * shows them. Init creates the service if none is set, wires its events, initialises it and, when
 * the setting allows, starts the SetNotification routine. That routine waits for AdConfig, reads
 * the "notification" options and picks one-time or daily scheduling, which end in ScheduleOnce or
 * ScheduleDaily. Update drives the service each frame. ready gates the calls that come from
 * outside, and scheduling_ holds the one running routine, so that a change of setting can stop it.
 */
#include "platform/notifications/NotificationManager.h"

#include <fmt/format.h>

#include <limits>

#include "ads/config/AdConfig.h"
#include "analytics/AnalyticsManager.h"
#include "engine/App.h"
#include "platform/core/Application.h"
#include "platform/core/PzLog.h"
#include "platform/core/Utils.h"
#include "platform/notifications/DesktopNotificationService.h"

namespace pz {
namespace {

constexpr std::int64_t kDay = 86400;
// A phone's alarm takes an int of seconds; a larger delay cannot be scheduled.
constexpr std::int64_t kMaxDelaySeconds = std::numeric_limits<int>::max();

// Keeps empty pieces: "6,,12" gives "6", "" and "12", and an empty text gives one empty piece, so
// callers get at least one.
std::vector<std::string> SplitAtComma(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        pieces.push_back(text.substr(start, comma - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

std::string DateTimeText(const engine::DateTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

// Without a current app this is a default DateTime, not the real time.
engine::DateTime LocalNow() {
    engine::App* app = engine::App::Current();
    return app ? app->localTime().Now() : engine::DateTime{};
}

}  // namespace

// onEvent_, when set, takes the place of analytics; with neither, the event is dropped.
void NotificationManager::Report(const std::string& event) {
    if (onEvent_)
        onEvent_(event);
    else if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->OnEvent(event);
}

void NotificationManager::WireServiceEvents() {
    // The service is held by a shared pointer and may outlive the manager, so its callbacks keep a
    // weak reference and check it on each call.
    auto self = Weak<NotificationManager>();
    service_->onClicked = [self](const LocalNotification& notification) {
        NotificationManager* manager = self.Get();
        if (!manager) return;
        manager->Report("Notification:OnNotificationClicked");
        PzLog::Debug("NotificationManager " + notification.text + " clicked");
    };
    service_->onReceived = [self](const std::vector<LocalNotification>& received) {
        NotificationManager* manager = self.Get();
        if (!manager) return;
        PzLog::Debug("NotificationManager OnNotificationsReceived");
        manager->Report("Notification:OnNotificationsReceived");
        for (const auto& notification : received) PzLog::Debug(notification.text + " received/triggered");
    };
    service_->onStateChanged = [] { PzLog::Debug("OnNotificationsStateChanged"); };
}

void NotificationManager::Init(NotificationSettingCallback checkNtfSetting) {
    // Started once per app; a second start-up would wire the service's events twice.
    if (inited_) {
        PzLog::Debug("NotificationManager already initialised");
        return;
    }
    // Set before the outcome is known, so a start that fails is not tried again by a second Init.
    inited_ = true;
    ntfSetting = std::move(checkNtfSetting);
    if (!service_) service_ = std::make_shared<DesktopNotificationService>(app());
    // Must come before Initialize, which can already deliver reminders that fell due while the app
    // was closed.
    WireServiceEvents();
    ready = service_->Initialize({.handleReceivedInApp = true, .firstId = 0, .incrementalIds = false});
    LogNtfState();
    if (ready) {
        service_->SetApplicationBadge(0);
        // Nothing is cancelled first. The routine schedules the same ids again and so replaces the
        // stored ones; with unchanged options, each start therefore sets pending one-time
        // reminders back to their full delay.
        if (IsNtfOn()) RestartScheduling(true);
    } else {
        Report("Notification:InitFailed");
        PzLog::IntegrationLog("Init...NotificationManager Failed!");
    }
}

void NotificationManager::Update() {
    if (ready) service_->Update();
}

bool NotificationManager::IsNtfOn() const {
    // With no callback the setting counts as on.
    return !ntfSetting || ntfSetting().on;
}

void NotificationManager::LogNtfState() {
    const bool on = IsNtfOn();
    PzLog::Debug(std::string("NotificationManager init IsNtfOn : ") + BoolText(on));
    Report(fmt::format("Notification:{0}", on ? "NtfOn" : "NtfOff"));
}

void NotificationManager::SetNotificationsEnabled(bool enabled) {
    PzLog::Debug(std::string("NotificationManager SetNotificationsEnabled : ") + BoolText(enabled));
    LogNtfState();
    if (!ready) return;
    service_->SetEnabled(enabled);
    // Cancelled in both cases: turning off leaves nothing pending, and turning on starts from an
    // empty schedule, without ids left from earlier options.
    service_->CancelAll();
    RestartScheduling(enabled);
}

void NotificationManager::RestartScheduling(bool start) {
    // The old routine may still be waiting for AdConfig. Left running, it would schedule after
    // notifications were turned off, or beside a second routine.
    StopRoutine(scheduling_);
    scheduling_ = start ? StartRoutine(SetNotification()) : engine::RoutineId{};
}

bool NotificationManager::IsNotificationsEnabled() const {
    return ready && service_->IsEnabled();
}

void NotificationManager::CancelAllNotifications() {
    if (ready) service_->CancelAll();
}

// The callback's text comes first, then a random entry of nofictionText, else an empty text. It is
// drawn anew for each reminder, so the reminders of one list can differ.
std::string NotificationManager::GetNofictionText() {
    std::string text;
    if (ntfSetting) text = ntfSetting().nofictionText;
    if (text.empty() && !nofictionText.empty())
        text = nofictionText[std::size_t(Utils::GetRandomInt(int(nofictionText.size())))];
    PzLog::Debug("GetNofictionText:" + text);
    return text;
}

void NotificationManager::ScheduleOnce(std::int64_t seconds,
                                       const std::optional<NotificationUserData>& userData) {
    PzLog::Debug("SetOneTimeNotification : " + std::to_string(seconds));
    // The delay is also the id, so scheduling the same delay again replaces the earlier reminder.
    // The cast to int loses nothing: the callers pass either checked delays or small constants.
    service_->ScheduleOneTime(seconds, Application::productName(), GetNofictionText(), int(seconds), userData,
                              "", 1);
}

void NotificationManager::ScheduleDaily(const engine::DateTime& first, std::int64_t interval, int id,
                                        const std::optional<NotificationUserData>& userData) {
    service_->ScheduleRepeating(first, interval, Application::productName(), GetNofictionText(), id, userData,
                                "", 1);
}

// Reads timeSpan as hours from now: "24,72" gives delays of 86400 and 259200 seconds. A piece that
// cannot be used is skipped alone, and the rest still count.
void NotificationManager::SetOneTimeNotification(const std::string& timeSpan,
                                                 const std::optional<NotificationUserData>& userData) {
    PzLog::Debug("NotificationManager SetOneTimeNotification");
    for (const std::string& piece : SplitAtComma(timeSpan.empty() ? notificationStr : timeSpan)) {
        const auto hours = Utils::TryParserInt(piece);
        if (!hours) {
            PzLog::Warning("SetOneTimeNotification: \"" + piece + "\" is not a number of hours, skipped");
            continue;
        }
        // Widened before multiplying, so the range check sees the true value: 600000 hours is
        // 2160000000 seconds, more than an int holds. The largest value accepted is 596523 hours.
        const std::int64_t seconds = std::int64_t(*hours) * 3600;
        // A reminder in the past or now would fire at once (and carry a meaningless id); one beyond an
        // int of seconds cannot be scheduled at all.
        if (seconds <= 0 || seconds > kMaxDelaySeconds) {
            PzLog::Warning("SetOneTimeNotification: " + std::to_string(*hours) +
                           " hours is out of range, skipped");
            continue;
        }
        ScheduleOnce(seconds, userData);
    }
}

// Reads timeSpan as hours of the day, not as delays: "8,20" gives one reminder at 08:00 and one at
// 20:00, each repeating daily.
void NotificationManager::SetRepeatNotification(const std::string& timeSpan,
                                                const std::optional<NotificationUserData>& userData) {
    PzLog::Debug("NotificationManager SetRepeatNotification");
    const engine::DateTime now = LocalNow();
    if (timeSpan.empty()) {
        // No hours given: a single daily reminder at the present time of day, from tomorrow on.
        ScheduleDaily(now.AddDays(1), kDay, 1, userData);
        return;
    }
    int previous = 0;
    for (const std::string& piece : SplitAtComma(timeSpan)) {
        int hour = 18;
        if (const auto read = Utils::TryParserInt(piece); !read || *read < 0)
            PzLog::Warning("SetRepeatNotification: \"" + piece +
                           "\" is not a clock hour, 18 o'clock instead");
        else
            hour = *read;
        if (hour >= 24) hour = 0;
        if (hour == previous) continue;
        engine::DateTime today = now.Date();
        today.hour = hour;
        PzLog::Debug("SetRepeatNotification:" + DateTimeText(today));
        // The first one comes tomorrow even if the hour is still ahead today: at 14:30, a piece
        // "20" first fires at 20:00 the next day.
        ScheduleDaily(today.AddDays(1), kDay, DailyId(hour), userData);
        previous = hour;
    }
}

void NotificationManager::TestSetOneTimeNotification(const std::string&,
                                                     const std::optional<NotificationUserData>& userData) {
    PzLog::Debug("NotificationManager TestSetOneTimeNotification");
    // The time span is ignored. The ids are 5, 10, 20 and 30, clear of those from
    // SetOneTimeNotification, which start at 3600.
    for (const int seconds : {5, 10, 20, 30}) ScheduleOnce(seconds, userData);
}

void NotificationManager::TestSetRepeatNotification(const std::string&,
                                                    const std::optional<NotificationUserData>& userData) {
    PzLog::Debug("NotificationManager TestSetRepeatNotification");
    // Id 1 is also used by SetRepeatNotification for an empty time span, so each replaces the
    // other.
    ScheduleDaily(LocalNow().AddSeconds(300), 300, 1, userData);
}

// Can span many frames: it looks for a ready AdConfig every 0.1 seconds, with no time limit, and
// reads the options only then. RestartScheduling may stop it during that wait.
engine::Routine NotificationManager::SetNotification() {
    if (!service_) co_return;
    alarmState = service_->CanScheduleExactAlarms();
    PzLog::Debug(std::string("NotificationManager alarmState:") + BoolText(alarmState));
    if (!alarmState) co_return;
    while (!AdConfig::Instance() || !AdConfig::Instance()->ready()) co_await engine::Wait(0.1f);
    const OptionDict opts = AdConfig::Instance()->GetOpts("notification");
    const int exe = AdConfig::GetOptAsInt(opts, "exe", 1);
    // 0 schedules nothing new, though reminders already stored stay. Without the option the value
    // is 1, one-time reminders.
    if (exe == 0) co_return;
    std::optional<NotificationUserData> userData;
    if (const std::string img = AdConfig::GetOptAsString(opts, "img", ""); !img.empty()) {
        PzLog::Debug("SetLocalNotification image url: " + img);
        userData.emplace()["image_url"] = img;
    }
    if (const std::string open = AdConfig::GetOptAsString(opts, "open", ""); !open.empty()) {
        PzLog::Debug("SetLocalNotification open url: " + open);
        // emplace starts a fresh map, so it is called only when there is none yet; otherwise it
        // would drop the image_url set above. With neither option, userData stays without a value.
        if (!userData) userData.emplace();
        (*userData)["open_url"] = open;
    }
    const std::string timeSpan = AdConfig::GetOptAsString(opts, "timespan", "");
    // An exe not listed here schedules nothing, but the routine still runs on to the "Ready" log
    // entry.
    switch (exe) {
        case 1:
            SetOneTimeNotification(timeSpan, userData);
            break;
        case 2:
            SetRepeatNotification(timeSpan, userData);
            break;
        case 9001:
            TestSetOneTimeNotification(timeSpan, userData);
            break;
        case 9002:
            TestSetRepeatNotification(timeSpan, userData);
            break;
        default:
            break;
    }
    InitFirebaseMessage(AdConfig::GetOptAsString(opts, "push_topic", ""));
    PzLog::IntegrationLog("Init...NotificationManager Ready");
}

void NotificationManager::InitFirebaseMessage(const std::string&) {}

}  // namespace pz
