/*
 * Applies results and unlocking to one calendar day and converts it to and from JSON.
 */
#include "data/DataDayState.h"

#include <algorithm>

#include "data/RecordJson.h"

namespace data {

// The state is overwritten, the other two only rise: a score of 300 after 500 leaves 500.
void DataDayState::SetDayState(Define::DayState state, int metalstate, int bestscore) {
    dayState = state;
    metalState = std::max(metalState, metalstate);
    bestScore = std::max(bestScore, bestscore);
}

// A medal of -1 becomes 0, while 3 stays 3.
void DataDayState::Unlock() {
    dayState = Define::DayState::unLock;
    metalState = std::max(metalState, 0);
    bestScore = std::max(bestScore, 0);
}

void to_json(nlohmann::json& j, const DataDayState& day) {
    j = nlohmann::json{
        {"dayState", static_cast<int>(day.dayState)},
        {"metalState", day.metalState},
        {"bestScore", day.bestScore},
        {"year", day.year},
        {"month", day.month},
        {"day", day.day},
    };
}

bool ReadJson(const nlohmann::json& j, DataDayState& day) {
    record_json::Reader reader(j);
    reader.Field("dayState", day.dayState)
        .Field("metalState", day.metalState)
        .Field("bestScore", day.bestScore)
        .Field("year", day.year)
        .Field("month", day.month)
        .Field("day", day.day);
    return reader.ok();
}

}  // namespace data
