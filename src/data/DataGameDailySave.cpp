/*
 * Converts the calendar record to and from JSON and checks the stored selection before it is used
 * as a date.
 */
#include "data/DataGameDailySave.h"

#include "data/RecordJson.h"

namespace data {

std::optional<engine::DateTime> DataGameDailySave::SelectDateTime() const {
    // Year and month are tested first, so DaysInMonth is asked only about a real month. The
    // initial 0/0/0 stops at the year; 29 February 2025 stops at the last test, because that month
    // has 28 days.
    if (selectYear < 1 || selectMonth < 1 || selectMonth > 12 || selectDay < 1 ||
        selectDay > engine::DateTime::DaysInMonth(selectYear, selectMonth))
        return std::nullopt;
    return engine::DateTime{selectYear, selectMonth, selectDay};
}

void to_json(nlohmann::json& j, const DataGameDailySave& save) {
    j = nlohmann::json{
        {"monthList", save.monthList},
        {"selectYear", save.selectYear},
        {"selectMonth", save.selectMonth},
        {"selectDay", save.selectDay},
    };
}

bool ReadJson(const nlohmann::json& j, DataGameDailySave& save) {
    record_json::Reader reader(j);
    reader.Field("monthList", save.monthList)
        .Field("selectYear", save.selectYear)
        .Field("selectMonth", save.selectMonth)
        .Field("selectDay", save.selectDay);
    return reader.ok();
}

}  // namespace data
