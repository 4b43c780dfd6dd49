/*
 * Keeps a list of reminders, hands the due ones to a notifier and queues the list for writing
 * after each change. Scheduling, CancelAll and SetEnabled alter contents_; Initialize loads it
 * from the file, and DeliverDue delivers nothing before that. DeliverDue does the work of a frame:
 * it polls for clicks, asks for the next wake-up, takes out or moves on what is due, saves, shows
 * and reports. Shown reminders stay in shown_, where Clicked finds the id that the notifier sends
 * back. Set the callbacks before Initialize, as it may already deliver.
 */
#include "platform/notifications/DesktopNotificationService.h"

#include <algorithm>

#include "engine/platform/PlatformServices.h"
#include "platform/core/PzLog.h"
#include "platform/notifications/LibnotifyNotifier.h"

namespace pz {
namespace {

// Without a desktop notification service the reminder still happens, in the log.
class LoggedNotifier : public DesktopNotifier {
  public:
    bool Show(const LocalNotification& n) override {
        PzLog::Info("Notification shown (no desktop notification service): " + n.title + ": " + n.text);
        // Counts as shown, so FallbackNotifier::Show succeeds without a desktop too.
        return true;
    }
};

// Shown through the desktop when it can, else logged.
class FallbackNotifier : public DesktopNotifier {
  public:
    FallbackNotifier() {
        if (LibnotifyNotifier::SessionBusPresent()) {
            desktop_ = std::make_unique<LibnotifyNotifier>();
            // Reads the outer onClicked at click time, since the service sets it only after this
            // constructor has run.
            desktop_->onClicked = [this](int id) {
                if (onClicked) onClicked(id);
            };
        }
    }
    // Decided per reminder: one that the desktop refuses is logged, and the next tries the desktop
    // again.
    bool Show(const LocalNotification& n) override { return (desktop_ && desktop_->Show(n)) || log_.Show(n); }
    void Poll() override {
        if (desktop_) desktop_->Poll();
    }
    [[nodiscard]] bool AwaitsClicks() const override { return desktop_ && desktop_->AwaitsClicks(); }

  private:
    std::unique_ptr<LibnotifyNotifier> desktop_;
    LoggedNotifier log_;
};

}  // namespace

DesktopNotificationService::DesktopNotificationService(engine::App& app,
                                                       std::unique_ptr<DesktopNotifier> notifier)
    : app_(app), notifier_(notifier ? std::move(notifier) : std::make_unique<FallbackNotifier>()) {
    // Without a data folder file_ stays empty and writer_ null, which Initialize, Save and Flush
    // test for.
    if (!app.dataDir().empty()) {
        file_ = app.dataDir() / kScheduleFile;
        writer_ = ScheduleWriter::For(file_);
    }
    notifier_->onClicked = [this](int id) { Clicked(id); };
}

DesktopNotificationService::~DesktopNotificationService() {
    // Detached first: members are destroyed after this body, shown_ before notifier_, so a late
    // click would search a list that is gone.
    if (notifier_) notifier_->onClicked = nullptr;
    Flush();
}

std::int64_t DesktopNotificationService::Now() const {
    return app_.localTime().Now().SecondsSinceEpoch();
}

bool DesktopNotificationService::Initialize(const InitSettings&) {
    if (!file_.empty()) {
        std::vector<std::string> problems;
        // Replaces contents_ as a whole, so scheduling belongs after Initialize.
        contents_ = NotificationSchedule::Load(file_, problems);
        for (const auto& problem : problems) PzLog::Warning("DesktopNotificationService: " + problem);
    }
    // Must come before DeliverDue, which returns early while this is false.
    initialised_ = true;
    // What fell due while the app was closed shows now, once.
    DeliverDue();
    return true;
}

void DesktopNotificationService::SetApplicationBadge(int count) {
    badge_ = count;  // a desktop has no icon badge; kept for what asks
}

void DesktopNotificationService::Store(LocalNotification notification) {
    const auto same = std::find_if(contents_.notifications.begin(), contents_.notifications.end(),
                                   [&](const LocalNotification& n) { return n.id == notification.id; });
    if (same != contents_.notifications.end())
        *same = std::move(notification);
    else
        contents_.notifications.push_back(std::move(notification));
    Save();
}

void DesktopNotificationService::ScheduleOneTime(std::int64_t delaySeconds, const std::string& title,
                                                 const std::string& text, int id,
                                                 const std::optional<NotificationUserData>& userData,
                                                 const std::string&, int badgeNumber) {
    // Stored as a point on the clock: at 1000, a delay of 600 becomes fireTime 1600, so closing
    // the app does not stretch it.
    Store({id, Now() + delaySeconds, 0, title, text, userData.value_or(NotificationUserData{}), badgeNumber});
}

void DesktopNotificationService::ScheduleRepeating(const engine::DateTime& first,
                                                   std::int64_t intervalSeconds, const std::string& title,
                                                   const std::string& text, int id,
                                                   const std::optional<NotificationUserData>& userData,
                                                   const std::string&, int badgeNumber) {
    // A negative interval becomes 0, which DeliverDue takes as one-time.
    Store({id, first.SecondsSinceEpoch(), std::max<std::int64_t>(intervalSeconds, 0), title, text,
           userData.value_or(NotificationUserData{}), badgeNumber});
}

void DesktopNotificationService::SetEnabled(bool enabled) {
    if (contents_.enabled == enabled) return;
    contents_.enabled = enabled;
    Save();
    if (onStateChanged) onStateChanged();
}

void DesktopNotificationService::CancelAll() {
    // shown_ is left alone, so a reminder already on screen can still be clicked.
    contents_.notifications.clear();
    Save();
}

void DesktopNotificationService::Save() {
    if (writer_) writer_->Write(NotificationSchedule::ToText(contents_));
}

void DesktopNotificationService::Flush() {
    if (!writer_) return;
    writer_->Flush();
    ReportWriteErrors();
}

void DesktopNotificationService::ReportWriteErrors() {
    if (!writer_) return;
    for (const auto& error : writer_->TakeErrors()) PzLog::Warning("DesktopNotificationService: " + error);
}

// A wait of -1 means no wake-up is needed. With a click awaited and the next reminder 10 seconds
// off, the wait is 0.25; with no click awaited it is 10. An overdue reminder gives 0, so the frame
// after its delivery works out the wait again from the new fireTime.
void DesktopNotificationService::RequestNextFrame(std::int64_t now) {
    // A window asleep on its event queue wakes for the next reminder, and a few times a second while
    // a shown one may still be clicked.
    double wait = notifier_->AwaitsClicks() ? kClickPoll : -1;
    if (contents_.enabled)
        for (const auto& n : contents_.notifications) {
            const double until = double(std::max<std::int64_t>(n.fireTime - now, 0));
            if (wait < 0 || until < wait) wait = until;
        }
    if (wait >= 0) app_.RequestFrameIn(wait);
}

void DesktopNotificationService::DeliverDue() {
    ReportWriteErrors();
    if (!initialised_) return;
    notifier_->Poll();
    const std::int64_t now = Now();
    RequestNextFrame(now);
    if (!contents_.enabled) return;
    std::vector<LocalNotification> due;
    for (auto it = contents_.notifications.begin(); it != contents_.notifications.end();) {
        if (it->fireTime > now) {
            ++it;
            continue;
        }
        // Copied before the entry is moved on or erased, so receivers see the fireTime that fell
        // due.
        due.push_back(*it);
        if (it->repeatSeconds > 0) {
            // The next repeat after now: missed repeats are not shown one by one.
            const std::int64_t missed = (now - it->fireTime) / it->repeatSeconds + 1;
            // Due at 1000, repeating every 300, now 1700: missed is 700 / 300 + 1 = 3, so the next
            // time is 1900. The + 1 puts it after now even when now equals fireTime; otherwise it
            // would be due again at once.
            it->fireTime += missed * it->repeatSeconds;
            ++it;
        } else {
            it = contents_.notifications.erase(it);
        }
    }
    if (due.empty()) return;
    // Saved before anything is shown. The notifier and onReceived run after the loop, so a
    // callback that schedules or cancels cannot upset the iteration.
    Save();
    for (const auto& n : due) {
        notifier_->Show(n);
        // Keeps one entry per id, the latest shown, so a click reports that one and repeats do not
        // make the list grow.
        std::erase_if(shown_, [&](const LocalNotification& s) { return s.id == n.id; });
        shown_.push_back(n);
    }
    if (onReceived) onReceived(due);
}

void DesktopNotificationService::Clicked(int id) {
    const auto found =
        std::find_if(shown_.begin(), shown_.end(), [&](const LocalNotification& n) { return n.id == id; });
    if (found == shown_.end()) return;
    app_.Service<engine::PlatformServices>().RaiseWindow();
    if (onClicked) onClicked(*found);
}

}  // namespace pz
