/*
 * Builds a calendar month from year and month, including its layout figures, and converts it to
 * and from JSON. The figures are stored with the month, and reading takes them as they are without
 * computing them again.
 */
#include "data/DataMonthState.h"

#include "data/RecordJson.h"
#include "engine/LocalDateTime.h"

namespace data {

DataMonthState DataMonthState::Create(int year, int month) {
    DataMonthState state;
    const int days = engine::DateTime::DaysInMonth(year, month);
    state.dayList.reserve(static_cast<std::size_t>(days));
    for (int day = 1; day <= days; ++day) {
        DataDayState dayState;
        dayState.year = year;
        dayState.month = month;
        dayState.day = day;
        state.dayList.push_back(dayState);
    }
    state.firstDayOfWeek = engine::DateTime{year, month, 1}.DayOfWeek();
    // Needs the weekday set just above.
    state.weekCountOfMonth = WeekCount(days, state.firstDayOfWeek);
    state.monthId = MonthId(year, month);
    state.month = month;
    return state;
}

int DataMonthState::WeekCount(int daysInMonth, int firstDayOfWeek) {
    constexpr int kFriday = 5, kSaturday = 6;
    // The first weekday equals the empty cells before day 1. From Friday, 5 + 31 = 36 cells exceed
    // the 35 of five rows, while 5 + 30 = 35 just fit.
    if (daysInMonth == 31 && firstDayOfWeek == kFriday) return 6;
    // From Saturday, 6 + 30 = 36 already spill over; 6 + 29 = 35 do not.
    if (daysInMonth >= 30 && firstDayOfWeek == kSaturday) return 6;
    return 5;
}

void to_json(nlohmann::json& j, const DataMonthState& month) {
    j = nlohmann::json{
        {"dayList", month.dayList},
        {"firstDayOfWeek", month.firstDayOfWeek},
        {"weekCountOfMonth", month.weekCountOfMonth},
        {"monthId", month.monthId},
        {"month", month.month},
        {"hasGetReward", month.hasGetReward},
    };
}

bool ReadJson(const nlohmann::json& j, DataMonthState& month) {
    record_json::Reader reader(j);
    reader.Field("dayList", month.dayList)
        .Field("firstDayOfWeek", month.firstDayOfWeek)
        .Field("weekCountOfMonth", month.weekCountOfMonth)
        .Field("monthId", month.monthId)
        .Field("month", month.month)
        .Field("hasGetReward", month.hasGetReward);
    return reader.ok();
}

}  // namespace data
