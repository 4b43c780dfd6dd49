#pragma once
// Today's counters for the win-screen gifts and the theme videos, stored under "DataDailyGiftSave".

#include <nlohmann/json.hpp>

namespace data {

struct DataDailyGiftSave {
    int oneDayTimes = 0;    // wins counted toward today's gifts; cleared by the new-day routine
    int oneDayAdTimes = 0;  // theme videos watched today; cleared by the daily report
};

void to_json(nlohmann::json& j, const DataDailyGiftSave& save);
bool ReadJson(const nlohmann::json& j, DataDailyGiftSave& save);

}  // namespace data
