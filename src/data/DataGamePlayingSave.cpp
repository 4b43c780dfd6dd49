/*
 * Maps the older progress record to JSON and back, one key per field; writer and reader must use
 * the same key names, or a stored value is not found again.
 */
#include "data/DataGamePlayingSave.h"

#include "data/RecordJson.h"

namespace data {

void to_json(nlohmann::json& j, const DataGamePlayingSave& save) {
    // The game mode is stored as its integer value, so renumbering the enum would change the
    // meaning of records already on the device.
    j = nlohmann::json{
        {"savedCardListUC", save.savedCardListUC},
        {"savedCardFlip", save.savedCardFlip},
        {"otherStatus", save.otherStatus},
        {"isDrawOneCard", save.isDrawOneCard},
        {"gameMode", static_cast<int>(save.gameMode)},
        {"LastChapter", save.LastChapter},
        {"LastLevel", save.LastLevel},
        {"LastBeginLine", save.LastBeginLine},
        {"lastGameCardList", save.lastGameCardList},
    };
}

bool ReadJson(const nlohmann::json& j, DataGamePlayingSave& save) {
    record_json::Reader reader(j);
    reader.Field("savedCardListUC", save.savedCardListUC)
        .Field("savedCardFlip", save.savedCardFlip)
        .Field("otherStatus", save.otherStatus)
        .Field("isDrawOneCard", save.isDrawOneCard)
        .Field("gameMode", save.gameMode)
        .Field("LastChapter", save.LastChapter)
        .Field("LastLevel", save.LastLevel)
        .Field("LastBeginLine", save.LastBeginLine)
        .Field("lastGameCardList", save.lastGameCardList);
    // The result covers the whole chain of reads, so the caller decides once whether to use the
    // record.
    return reader.ok();
}

}  // namespace data
