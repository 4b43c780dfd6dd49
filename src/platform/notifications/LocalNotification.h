#pragma once
// One scheduled reminder as the notification service keeps it. Times are the device's local wall
// clock in seconds since 1970 (as if local time were UTC), so a schedule survives restarts and
// follows the clock the player sees.

#include <cstdint>
#include <map>
#include <string>

namespace pz {

using NotificationUserData = std::map<std::string, std::string>;

struct LocalNotification {
    int id = 0;
    std::int64_t fireTime = 0;       // when it is due next
    std::int64_t repeatSeconds = 0;  // 0: once
    std::string title;
    std::string text;
    NotificationUserData userData;
    int badgeNumber = 0;

    bool operator==(const LocalNotification&) const = default;
};

}  // namespace pz
