/*
 * Converts the share record to and from JSON; both directions must keep the same key for the day
 * to survive.
 */
#include "data/DataFBShareSave.h"

#include "data/RecordJson.h"

namespace data {

void to_json(nlohmann::json& j, const DataFBShareSave& save) {
    j = nlohmann::json{{"shareTime", save.shareTime}};
}

bool ReadJson(const nlohmann::json& j, DataFBShareSave& save) {
    record_json::Reader reader(j);
    reader.Field("shareTime", save.shareTime);
    return reader.ok();
}

}  // namespace data
