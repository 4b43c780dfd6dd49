#pragma once
// One month of the daily-challenge calendar, with the figures the calendar screen lays out.

#include <nlohmann/json.hpp>

#include <vector>

#include "data/DataDayState.h"

namespace data {

struct DataMonthState {
    std::vector<DataDayState> dayList;  // day 1 first
    int firstDayOfWeek = 0;             // weekday of the 1st: 0 Sunday .. 6 Saturday
    int weekCountOfMonth = 5;           // rows of a Sunday-first calendar
    int monthId = 0;
    int month = 0;  // 1..12
    bool hasGetReward = false;

    // A month with every day locked.
    [[nodiscard]] static DataMonthState Create(int year, int month);
    // month + 12 * year - 24000: 324 for December 2026.
    [[nodiscard]] static int MonthId(int year, int month) { return month + 12 * year - 24000; }
    // Six rows only when the last days spill into a sixth week.
    [[nodiscard]] static int WeekCount(int daysInMonth, int firstDayOfWeek);
};

void to_json(nlohmann::json& j, const DataMonthState& month);
bool ReadJson(const nlohmann::json& j, DataMonthState& month);

}  // namespace data
