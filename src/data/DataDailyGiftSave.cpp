/*
 * Converts the two daily counters to and from JSON; both functions must use the same keys, or
 * stored counts are not read back.
 */
#include "data/DataDailyGiftSave.h"

#include "data/RecordJson.h"

namespace data {

void to_json(nlohmann::json& j, const DataDailyGiftSave& save) {
    j = nlohmann::json{{"oneDayTimes", save.oneDayTimes}, {"oneDayAdTimes", save.oneDayAdTimes}};
}

bool ReadJson(const nlohmann::json& j, DataDailyGiftSave& save) {
    record_json::Reader reader(j);
    reader.Field("oneDayTimes", save.oneDayTimes).Field("oneDayAdTimes", save.oneDayAdTimes);
    return reader.ok();
}

}  // namespace data
