#pragma once
// One day of the daily-challenge calendar.

#include <nlohmann/json.hpp>

#include "data/Define.h"

namespace data {

struct DataDayState {
    Define::DayState dayState = Define::DayState::isLock;
    int metalState = 0;  // medal: 0 none, 3 after a win; never lowered
    int bestScore = 0;   // never lowered
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // from 1

    // Sets the state and raises the medal and the best score, never lowering them.
    void SetDayState(Define::DayState state, int metalstate, int bestscore);
    // The day has come: playable, with no negative medal or score left over.
    void Unlock();
};

void to_json(nlohmann::json& j, const DataDayState& day);
bool ReadJson(const nlohmann::json& j, DataDayState& day);

}  // namespace data
