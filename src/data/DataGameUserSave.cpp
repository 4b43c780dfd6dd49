/*
 * Maps the per-day record to JSON and back under keys equal to the field names; a field added to
 * the struct is stored only once it appears in both functions.
 */
#include "data/DataGameUserSave.h"

#include "data/RecordJson.h"

namespace data {

void to_json(nlohmann::json& j, const DataGameUserSave& save) {
    j = nlohmann::json{
        {"finishDailyTime", save.finishDailyTime},
        {"finishDailyMonth", save.finishDailyMonth},
        {"dayTime", save.dayTime},
        {"loginThemeIndex", save.loginThemeIndex},
        {"loginThemeBeginIndex", save.loginThemeBeginIndex},
        {"isFirstTime", save.isFirstTime},
        {"EasyLevel", save.EasyLevel},
        {"winTimesInOneDay", save.winTimesInOneDay},
    };
}

bool ReadJson(const nlohmann::json& j, DataGameUserSave& save) {
    // Fields are read straight into the given record, so after a failure it may be partly filled;
    // DataGameUser therefore passes a copy and takes it over only on success.
    record_json::Reader reader(j);
    reader.Field("finishDailyTime", save.finishDailyTime)
        .Field("finishDailyMonth", save.finishDailyMonth)
        .Field("dayTime", save.dayTime)
        .Field("loginThemeIndex", save.loginThemeIndex)
        .Field("loginThemeBeginIndex", save.loginThemeBeginIndex)
        .Field("isFirstTime", save.isFirstTime)
        .Field("EasyLevel", save.EasyLevel)
        .Field("winTimesInOneDay", save.winTimesInOneDay);
    return reader.ok();
}

}  // namespace data
