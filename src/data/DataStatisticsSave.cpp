/*
 * Maps the statistics record to a flat JSON object and back, with one key per field and the same
 * spelling on both sides. The combined All values are stored next to the per-mode values they
 * derive from, and neither direction recomputes them or checks that they agree. A new field
 * therefore has to be added in both functions: missing from the writer it is never saved, and
 * missing from the reader it is never restored.
 */
#include "data/DataStatisticsSave.h"

#include "data/RecordJson.h"

namespace data {

// Found by the JSON library through argument-dependent lookup, so it must stay in the same
// namespace as the struct and keep this name and signature.
void to_json(nlohmann::json& j, const DataStatisticsSave& save) {
    // Replaces whatever `j` held before. The two constants for "no best yet" are not written as
    // fields, but a best that was never set is stored as the plain number 999 or 3599.
    j = nlohmann::json{
        {"isRated", save.isRated},
        {"playtimes", save.playtimes},
        {"wintimes", save.wintimes},
        {"Allplaytimes", save.Allplaytimes},
        {"Allwintimes", save.Allwintimes},
        {"AllwinSteaktimes", save.AllwinSteaktimes},
        {"Allwinratio", save.Allwinratio},
        {"Allbestmoves", save.Allbestmoves},
        {"Allbesttimes", save.Allbesttimes},
        {"Allbestscore", save.Allbestscore},
        {"Allcumulativescore", save.Allcumulativescore},
        {"AllRecordScore", save.AllRecordScore},
        {"DailyRecordScore", save.DailyRecordScore},
        {"Mode1playtimes", save.Mode1playtimes},
        {"Mode1wintimes", save.Mode1wintimes},
        {"Mode1winSteaktimes", save.Mode1winSteaktimes},
        {"Mode1winratio", save.Mode1winratio},
        {"Mode1bestmoves", save.Mode1bestmoves},
        {"Mode1besttimes", save.Mode1besttimes},
        {"Mode1bestscore", save.Mode1bestscore},
        {"Mode1cumulativescore", save.Mode1cumulativescore},
        {"Mode2playtimes", save.Mode2playtimes},
        {"Mode2wintimes", save.Mode2wintimes},
        {"Mode2winSteaktimes", save.Mode2winSteaktimes},
        {"Mode2winratio", save.Mode2winratio},
        {"Mode2bestmoves", save.Mode2bestmoves},
        {"Mode2besttimes", save.Mode2besttimes},
        {"Mode2bestscore", save.Mode2bestscore},
        {"Mode2cumulativescore", save.Mode2cumulativescore},
        {"dailyTimes", save.dailyTimes},
        {"undoTimes", save.undoTimes},
        {"hintsTimes", save.hintsTimes},
        {"replayTimes", save.replayTimes},
        {"coinNum", save.coinNum},
    };
}

// Reads over the values already in `save`, so the caller should pass a record holding its
// defaults. For example, an object without "Mode2bestmoves" then loads with 999 there, not 0.
bool ReadJson(const nlohmann::json& j, DataStatisticsSave& save) {
    record_json::Reader reader(j);
    // Each call copies its field only when the value is present and valid. The first bad one, such
    // as a string under "playtimes", turns the remaining calls into no-ops.
    reader.Field("isRated", save.isRated)
        .Field("playtimes", save.playtimes)
        .Field("wintimes", save.wintimes)
        .Field("Allplaytimes", save.Allplaytimes)
        .Field("Allwintimes", save.Allwintimes)
        .Field("AllwinSteaktimes", save.AllwinSteaktimes)
        .Field("Allwinratio", save.Allwinratio)
        .Field("Allbestmoves", save.Allbestmoves)
        .Field("Allbesttimes", save.Allbesttimes)
        .Field("Allbestscore", save.Allbestscore)
        .Field("Allcumulativescore", save.Allcumulativescore)
        .Field("AllRecordScore", save.AllRecordScore)
        .Field("DailyRecordScore", save.DailyRecordScore)
        .Field("Mode1playtimes", save.Mode1playtimes)
        .Field("Mode1wintimes", save.Mode1wintimes)
        .Field("Mode1winSteaktimes", save.Mode1winSteaktimes)
        .Field("Mode1winratio", save.Mode1winratio)
        .Field("Mode1bestmoves", save.Mode1bestmoves)
        .Field("Mode1besttimes", save.Mode1besttimes)
        .Field("Mode1bestscore", save.Mode1bestscore)
        .Field("Mode1cumulativescore", save.Mode1cumulativescore)
        .Field("Mode2playtimes", save.Mode2playtimes)
        .Field("Mode2wintimes", save.Mode2wintimes)
        .Field("Mode2winSteaktimes", save.Mode2winSteaktimes)
        .Field("Mode2winratio", save.Mode2winratio)
        .Field("Mode2bestmoves", save.Mode2bestmoves)
        .Field("Mode2besttimes", save.Mode2besttimes)
        .Field("Mode2bestscore", save.Mode2bestscore)
        .Field("Mode2cumulativescore", save.Mode2cumulativescore)
        .Field("dailyTimes", save.dailyTimes)
        .Field("undoTimes", save.undoTimes)
        .Field("hintsTimes", save.hintsTimes)
        .Field("replayTimes", save.replayTimes)
        .Field("coinNum", save.coinNum);
    // On false, fields before the bad one are already overwritten, so the caller has to discard or
    // reset `save`.
    return reader.ok();
}

}  // namespace data
