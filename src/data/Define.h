#pragma once
// Shared enumerations of the daily challenges; stored and sent as their integer values.

namespace data {

struct Define {
    enum class DayState : int { isLock = 0, unLock = 1, isFinish = 2 };
    enum class GameMode : int { normal = 0, daily = 1 };
};

}  // namespace data
