/*
 * Converts the rating record to JSON and back, where reading checks each type by hand and leaves a
 * missing field as it was.
 */
#include "platform/rating/RateCtrlSaveDate.h"

#include <limits>

namespace pz {

void to_json(nlohmann::json& j, const RateCtrlSaveDate& save) {
    j = nlohmann::json{{"askedRateTime", save.askedRateTime}, {"isRated", save.isRated}};
}

bool ReadJson(const nlohmann::json& j, RateCtrlSaveDate& save) {
    if (!j.is_object()) return false;
    if (const auto asked = j.find("askedRateTime"); asked != j.end()) {
        if (!asked->is_number_integer()) return false;
        const auto wide = asked->get<std::int64_t>();
        // Compared while still wide: 3000000000 is refused here instead of being cut down to an
        // int.
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
        save.askedRateTime = int(wide);
    }
    if (const auto rated = j.find("isRated"); rated != j.end()) {
        // askedRateTime may already be overwritten when this returns false.
        if (!rated->is_boolean()) return false;
        save.isRated = rated->get<bool>();
    }
    return true;
}

}  // namespace pz
