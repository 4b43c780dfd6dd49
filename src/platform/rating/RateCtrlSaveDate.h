#pragma once
// The rating prompt's record, stored as JSON under "RateCtrlSaveDate".

#include <nlohmann/json.hpp>

namespace pz {

struct RateCtrlSaveDate {
    int askedRateTime = 0;  // how many times a rating prompt was asked for
    bool isRated = false;   // the player has rated
};

void to_json(nlohmann::json& j, const RateCtrlSaveDate& save);
// Reads the stored fields over `save`; false when one has the wrong type.
bool ReadJson(const nlohmann::json& j, RateCtrlSaveDate& save);

}  // namespace pz
