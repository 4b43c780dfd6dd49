/*
 * Stands in for a device's notification service by recording calls and holding the scheduled
 * reminders in a list. Both schedule methods log the call, note the user data as passed and hand a
 * record to Store. Deliver looks a record up with Find and plays it back through the received and
 * clicked callbacks. No timer runs here, so a reminder is delivered only when Deliver is called.
 */
#include "platform/notifications/RecordingNotificationService.h"

#include <algorithm>

namespace pz {

bool RecordingNotificationService::Initialize(const InitSettings& settings) {
    initSettings = settings;
    calls_.push_back("Initialize");
    return initResult_;
}

void RecordingNotificationService::SetApplicationBadge(int count) {
    calls_.push_back("SetApplicationBadge " + std::to_string(count));
}

// A replaced record keeps its place: storing ids 1, 2 and 1 again leaves the new 1 ahead of 2.
void RecordingNotificationService::Store(LocalNotification notification) {
    const auto same = std::find_if(scheduled_.begin(), scheduled_.end(),
                                   [&](const LocalNotification& n) { return n.id == notification.id; });
    if (same != scheduled_.end())
        *same = std::move(notification);
    else
        scheduled_.push_back(std::move(notification));
}

void RecordingNotificationService::ScheduleOneTime(std::int64_t delaySeconds, const std::string& title,
                                                   const std::string& text, int id,
                                                   const std::optional<NotificationUserData>& userData,
                                                   const std::string&, int badgeNumber) {
    calls_.push_back("ScheduleOneTime " + std::to_string(id));
    // Keeps "no user data" apart from an empty map; the stored record turns both into an empty
    // map.
    userDataSeen.push_back(userData);
    const std::int64_t now = app_.localTime().Now().SecondsSinceEpoch();
    // The delay becomes an absolute due time: at second 1000000, a delay of 86400 is stored as
    // 1086400, with interval 0 for no repetition.
    Store({id, now + delaySeconds, 0, title, text, userData.value_or(NotificationUserData{}), badgeNumber});
}

void RecordingNotificationService::ScheduleRepeating(const engine::DateTime& first,
                                                     std::int64_t intervalSeconds, const std::string& title,
                                                     const std::string& text, int id,
                                                     const std::optional<NotificationUserData>& userData,
                                                     const std::string&, int badgeNumber) {
    calls_.push_back("ScheduleRepeating " + std::to_string(id));
    userDataSeen.push_back(userData);
    Store({id, first.SecondsSinceEpoch(), intervalSeconds, title, text,
           userData.value_or(NotificationUserData{}), badgeNumber});
}

void RecordingNotificationService::SetEnabled(bool enabled) {
    calls_.push_back(std::string("SetEnabled ") + (enabled ? "true" : "false"));
    // Set before the callback, so a listener that asks IsEnabled gets the new state. The callback
    // runs even when the state did not change, and the scheduled reminders stay.
    enabled_ = enabled;
    if (onStateChanged) onStateChanged();
}

void RecordingNotificationService::CancelAll() {
    calls_.push_back("CancelAll");
    scheduled_.clear();
}

// The pointer leads into the list, so use it before the next schedule call or CancelAll.
const LocalNotification* RecordingNotificationService::Find(int id) const {
    for (const auto& n : scheduled_)
        if (n.id == id) return &n;
    return nullptr;
}

void RecordingNotificationService::Deliver(int id, bool click) {
    const LocalNotification* found = Find(id);
    if (!found) return;
    // A copy, because a callback may schedule or cancel and so invalidate `found` before the click
    // is reported. The reminder itself stays scheduled after delivery.
    const LocalNotification delivered = *found;
    if (onReceived) onReceived({delivered});
    if (click && onClicked) onClicked(delivered);
}

}  // namespace pz
