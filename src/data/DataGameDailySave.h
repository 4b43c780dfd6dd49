#pragma once
// The daily-challenge calendar, stored as one JSON record under "DataGameDailySave".

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "data/DataMonthState.h"
#include "engine/LocalDateTime.h"

namespace data {

struct DataGameDailySave {
    std::vector<DataMonthState> monthList;  // oldest month first
    int selectYear = 0;                     // 0 until a day is chosen
    int selectMonth = 0;
    int selectDay = 0;

    // The chosen day; none while no real date is selected.
    [[nodiscard]] std::optional<engine::DateTime> SelectDateTime() const;
};

void to_json(nlohmann::json& j, const DataGameDailySave& save);
bool ReadJson(const nlohmann::json& j, DataGameDailySave& save);

}  // namespace data
