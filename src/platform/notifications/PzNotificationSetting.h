#pragma once
// What the game says about reminders: whether the player allows them, and optionally one fixed text.

#include <functional>
#include <string>

namespace pz {

struct PzNotificationSetting {
    bool on = true;
    std::string nofictionText;  // empty: the manager draws a text from its list
};

// Asked afresh whenever the state is needed, so it always reflects the stored switch.
using NotificationSettingCallback = std::function<PzNotificationSetting()>;

}  // namespace pz
