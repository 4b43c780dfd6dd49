/*
 * Carries a game in progress between memory and the preference store, with the card lists as JSON
 * text and the plain values as entries of their own. Piles, card states and the dealt order are
 * required both ways: lacking any of them, nothing is written or the load fails. The undo history,
 * the date and the counters fall back to defaults instead. Loading checks only the form of the
 * lists; whether the ids fit the table is tested afterwards by GameLogic.
 */
#include "flow/GameSaveData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>

#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "store/PrefsKey.h"

namespace flow {

namespace {

using data::PrefsKey;
using nlohmann::json;

engine::PrefsStore& Prefs() {
    return engine::App::Current()->prefs();
}

// The range is tested before the cast, so 3000000000 is refused rather than cut down to some other
// card id. A number written as 2.0 is a float to the JSON library and is refused too.
std::optional<int> ToInt(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

// One bad element refuses the whole list. Skipping it would shift the rest, and in the card states
// the position is the card id. An empty array is valid and gives an empty list.
std::optional<std::vector<int>> ToIntList(const json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<int> list;
    list.reserve(value.size());
    for (const json& item : value) {
        const auto n = ToInt(item);
        if (!n) return std::nullopt;
        list.push_back(*n);
    }
    return list;
}

// The outer position is the index of the stack, so empty piles must stay: [[3,7],[],[1]] gives
// three piles with nothing on the second.
std::optional<std::vector<std::vector<int>>> ToIntLists(const json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::vector<int>> lists;
    lists.reserve(value.size());
    for (const json& item : value) {
        auto list = ToIntList(item);
        if (!list) return std::nullopt;
        lists.push_back(std::move(*list));
    }
    return lists;
}

// Checks only that each entry is an object; reading its fields is left to FromJson.
std::optional<std::vector<table::RecordSaveData>> ToRecords(const json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<table::RecordSaveData> records;
    records.reserve(value.size());
    for (const json& item : value) {
        if (!item.is_object()) return std::nullopt;
        records.push_back(table::RecordSaveData::FromJson(item));
    }
    return records;
}

// No records give the text "[]"; an empty text means that the dump failed.
std::string RecordsText(const std::vector<table::RecordSaveData>& records) {
    json list = json::array();
    for (const auto& record : records) list.push_back(record.ToJson());
    return engine::DumpJsonSafe(list).value_or("");
}

// The parsed text under `key`; none (logged) when it is not what it should be.
template <class T, class Convert>
std::optional<T> ReadList(const std::string& key, const std::string& text, Convert convert) {
    // Text that is no JSON and JSON of the wrong shape end alike: no list and one warning naming
    // the key.
    const auto document = engine::ParseJsonSafe(text);
    std::optional<T> list = document ? convert(*document) : std::nullopt;
    if (!list)
        engine::Log::Warning(std::string(GameSaveData::TAG) + "malformed " + key +
                             ", the saved game is ignored");
    return list;
}

}  // namespace

// Zero-padded to fixed widths because ParseDate reads by position: 5 March 2024 becomes
// "03/05/2024".
std::string GameSaveData::FormatDate(const engine::DateTime& date) {
    return fmt::format("{:02}/{:02}/{:04}", date.month, date.day, date.year);
}

std::optional<engine::DateTime> GameSaveData::ParseDate(const std::string& text) {
    // Exactly MM/dd/yyyy.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    // The number must fill its field, so "3 " or "1a" fails instead of passing as 3 or 1.
    auto field = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        const auto [end, error] = std::from_chars(first, first + length, value);
        if (error != std::errc{} || end != first + length) return std::nullopt;
        return value;
    };
    // Month, day and year start at characters 0, 3 and 6, just past the slashes.
    const auto month = field(0, 2), day = field(3, 2), year = field(6, 4);
    // The month is checked before DaysInMonth is asked about it. "02/30/2024" is refused, as that
    // February has 29 days.
    if (!month || !day || !year || *month < 1 || *month > 12 || *day < 1 ||
        *day > engine::DateTime::DaysInMonth(*year, *month))
        return std::nullopt;
    return engine::DateTime{*year, *month, *day, 0, 0, 0};
}

// LoadFromPrefs may fail with some members already filled, so the record is handed out only after
// it reports success.
std::optional<GameSaveData> GameSaveData::Load() {
    GameSaveData record;
    if (!record.LoadFromPrefs()) return std::nullopt;
    return record;
}

// A game without piles, card states or dealt order returns before the first write and leaves the
// stored entries as they are.
void GameSaveData::Save() const {
    if (randomCards.empty() || cardState.empty() || stacks.empty()) return;
    // All texts are built before any entry is set, so a failed dump cannot mix new piles with
    // older card states.
    const std::string saveStacks = engine::DumpJsonSafe(json(stacks)).value_or("");
    const std::string saveCardState = engine::DumpJsonSafe(json(cardState)).value_or("");
    const std::string saveRandomCards = engine::DumpJsonSafe(json(randomCards)).value_or("");
    const std::string saveRecords = RecordsText(records);
    // The history is left out of this test: should its dump fail, an empty text is stored and the
    // game loads without undos.
    if (saveStacks.empty() || saveCardState.empty() || saveRandomCards.empty()) return;

    auto& prefs = Prefs();
    prefs.SetString(PrefsKey::GameData_Stacks, saveStacks);
    prefs.SetString(PrefsKey::GameData_CardState, saveCardState);
    prefs.SetString(PrefsKey::GameData_RandomCards, saveRandomCards);
    prefs.SetString(PrefsKey::GameData_Records, saveRecords);
    prefs.SetInt(PrefsKey::GameData_Win, isWin ? 1 : 0);
    prefs.SetInt(PrefsKey::GameData_Score, score);
    prefs.SetInt(PrefsKey::GameData_Step, step);
    prefs.SetString(PrefsKey::GameData_Time, time);
    prefs.SetString(PrefsKey::GameData_Date, FormatDate(date));
    prefs.SetInt(PrefsKey::GameData_Type, static_cast<int>(type));
    prefs.SetInt(PrefsKey::GameData_LevelCode, levelCode);
    engine::Log::Info(fmt::format(
        "{} Save \nsaveStacks = {}\nsaveCardState = {}\nsaveRandomCards = {}\nisWin = {}\nscore = {}\nstep = "
        "{}\ntime = {}\nlevel = {}\ndate = {}\ntype = {}",
        TAG, saveStacks, saveCardState, saveRandomCards, isWin ? "True" : "False", score, step, time,
        levelCode, FormatDate(date), GameTypeName(type)));
    // Flushed once, after the last entry, so that the entries of one game are written together.
    prefs.Save();
}

bool GameSaveData::LoadFromPrefs() {
    auto& prefs = Prefs();
    const std::string saveStacks = prefs.GetString(PrefsKey::GameData_Stacks, "");
    const std::string saveCardState = prefs.GetString(PrefsKey::GameData_CardState, "");
    const std::string saveRandomCards = prefs.GetString(PrefsKey::GameData_RandomCards, "");
    const std::string saveRecords = prefs.GetString(PrefsKey::GameData_Records, "");
    // With no saved game the defaults are empty and the load ends here without a warning.
    if (saveStacks.empty() || saveCardState.empty() || saveRandomCards.empty()) return false;

    // All three lists are read before any is tested, so each damaged one gets its own warning.
    auto loadedStacks =
        ReadList<std::vector<std::vector<int>>>(PrefsKey::GameData_Stacks, saveStacks, ToIntLists);
    auto loadedCardState = ReadList<std::vector<int>>(PrefsKey::GameData_CardState, saveCardState, ToIntList);
    auto loadedRandomCards =
        ReadList<std::vector<int>>(PrefsKey::GameData_RandomCards, saveRandomCards, ToIntList);
    // A half-read save would restore a table with cards missing.
    if (!loadedStacks || !loadedCardState || !loadedRandomCards) return false;
    stacks = std::move(*loadedStacks);
    cardState = std::move(*loadedCardState);
    randomCards = std::move(*loadedRandomCards);
    // The undo history is not the game: a damaged one costs the player their undos, never the table.
    records.clear();
    // Empty text means no history and is no error, so it raises no warning.
    if (!saveRecords.empty()) {
        const auto document = engine::ParseJsonSafe(saveRecords);
        auto loadedRecords = document ? ToRecords(*document) : std::nullopt;
        if (loadedRecords)
            records = std::move(*loadedRecords);
        else
            engine::Log::Warning(std::string(TAG) + "malformed " + PrefsKey::GameData_Records +
                                 ", the game is resumed without its undo history");
    }

    isWin = prefs.GetInt(PrefsKey::GameData_Win, 0) == 1;
    score = prefs.GetInt(PrefsKey::GameData_Score, 0);
    step = prefs.GetInt(PrefsKey::GameData_Step, 0);
    levelCode = prefs.GetInt(PrefsKey::GameData_LevelCode, 0);
    // Kept as text; GameLogic::ApplySave turns it into a number and starts from 0 when it is
    // empty.
    time = prefs.GetString(PrefsKey::GameData_Time, "");
    const std::string dateText = prefs.GetString(PrefsKey::GameData_Date, "");
    // An unreadable date falls back to a default DateTime rather than costing the player the game.
    date = ParseDate(dateText).value_or(engine::DateTime{});
    type = static_cast<GameType>(prefs.GetInt(PrefsKey::GameData_Type, 0));
    engine::Log::Info(fmt::format(
        "{} Load \nsaveStacks = {}\nsaveCardState = {}\nsaveRandomCards = {}\nisWin = {}\nscore = {}\nstep = "
        "{}\ntime = {}\ndate = {}\nlevel = {}\ntype = {}",
        TAG, saveStacks, saveCardState, saveRandomCards, isWin ? "True" : "False", score, step, time,
        dateText, levelCode, GameTypeName(type)));
    // The texts were not empty, but "[]" parses to an empty list, and a game without piles or
    // cards counts as none.
    return !stacks.empty() && !cardState.empty() && !randomCards.empty();
}

}  // namespace flow
