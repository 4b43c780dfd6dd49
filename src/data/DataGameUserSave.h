#pragma once
// Per-day bookkeeping of the player, stored under "DataGameUserSave".

#include <nlohmann/json.hpp>

#include <vector>

namespace data {

struct DataGameUserSave {
    int finishDailyTime = 0;   // day of month on which the new-day routine last ran
    int finishDailyMonth = 0;  // month (1..12) on which it last ran
    int dayTime = 0;           // days on which the app was started
    int loginThemeIndex = 0;
    int loginThemeBeginIndex = 0;
    bool isFirstTime = true;
    std::vector<int> EasyLevel;
    int winTimesInOneDay = 0;  // games won since the last daily report
};

void to_json(nlohmann::json& j, const DataGameUserSave& save);
bool ReadJson(const nlohmann::json& j, DataGameUserSave& save);

}  // namespace data
