/*
 * Picks prepared deals from database tables, one table per draw count. Init has to run first: it
 * finds the reader and caches the active codes of both tables. Next and Daily then choose a
 * position in a cached list, and GetLevel reads the row of that code with its cards. A missing
 * reader, an unknown draw count or an empty list leads to no level.
 */
#include "flow/LevelManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "flow/PlayerManager.h"
#include "flow/TableTools.h"

namespace flow {

namespace {

// Gives 0 when the text does not start with a number, because from_chars then leaves the value
// untouched.
int ParseInt(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

void LevelManager::Init() {
    // The reader must be set before the caching below; without it both lists are stored empty and
    // Next and Daily find nothing.
    if (auto* reader = TableTools::GetComponentWithTag<DatabaseReader>(DatabaseReader::kTag))
        databaseReader = reader->Weak<DatabaseReader>();
    CacheLevel(1);
    CacheLevel(3);
}

void LevelManager::CacheLevel(int difficult) {
    cache[difficult] = GetLevelsCode(difficult);
}

std::optional<std::string> LevelManager::TableName(int difficult) {
    if (difficult != 1 && difficult != 3) return std::nullopt;
    return fmt::format("Level_{0}", difficult);
}

std::vector<int> LevelManager::GetLevelsCode(int difficult) const {
    const auto table = TableName(difficult);
    const DatabaseReader* reader = databaseReader.Get();
    if (!table || !reader) return {};
    // The order matters: the easy range and the daily choice are positions in this list, so
    // another order would change which deals they give.
    const auto rows =
        reader->Query(fmt::format("SELECT W.Id, W.Code FROM {0} W WHERE Active = 1 ORDER BY W.Id", *table));
    std::vector<int> codes;
    if (!rows) return codes;
    codes.reserve(rows->size());
    for (const auto& row : *rows) codes.push_back(ParseInt(row.at(1)));
    return codes;
}

std::optional<Level> LevelManager::GetLevel(int difficult, int code) const {
    const auto table = TableName(difficult);
    const DatabaseReader* reader = databaseReader.Get();
    if (!table || !reader) return std::nullopt;
    // The table name cannot be a bound parameter, so it comes from TableName, which admits only 1
    // and 3. Active is not tested here, so a known code loads even when its row is inactive.
    const std::string sql = fmt::format("SELECT W.Id, W.Code, W.Cards FROM {0} W WHERE W.Code = ?", *table);
    engine::Log::Info("sql: " + sql);
    const std::int64_t params[] = {code};
    const auto rows = reader->Query(sql, params);
    if (!rows || rows->empty()) return std::nullopt;
    const auto& row = rows->front();
    Level level;
    level.Id = ParseInt(row.at(0));
    level.Code = ParseInt(row.at(1));
    level.Cards = row.at(2);
    return level;
}

const std::vector<int>* LevelManager::Codes(int difficult) const {
    const auto it = cache.find(difficult);
    // An empty list counts as none, so callers can divide by the size or index into the list.
    return it == cache.end() || it->second.empty() ? nullptr : &it->second;
}

std::optional<Level> LevelManager::Next(int difficult) {
    const std::vector<int>* codes = Codes(difficult);
    if (!codes) return std::nullopt;
    auto& random = app().random();
    const auto* player = PlayerManager::Instance();
    int index = 0;
    // Play counts 0, 1 and 2 draw from the easy deals; later ones, or a missing player manager,
    // draw from the whole list.
    if (player && player->PlayTime < kEasyPlayTimeLimit) {
        engine::Log::Info("[Level] Easy Level------------>");
        index = GetEasyIndex(difficult, *codes, random);
    } else {
        index = random.Range(0, static_cast<int>(codes->size()));
    }
    const int code = codes->at(static_cast<std::size_t>(index));
    engine::Log::Info(
        fmt::format("[Level] Next: index: {} , code : {} , difficult : {}", index, code, difficult));
    return GetLevel(difficult, code);
}

std::optional<Level> LevelManager::Daily(int difficult, const engine::DateTime& date) const {
    const std::vector<int>* codes = Codes(difficult);
    if (!codes) return std::nullopt;
    const int count = static_cast<int>(codes->size());
    int index = date.DayOfYear() + kDailyIndexOffset;
    // The same date and list give the same deal. With 100 codes, day 200 gives 230, which wraps to
    // 30.
    if (index >= count) index %= count;
    const int code = codes->at(static_cast<std::size_t>(index));
    engine::Log::Info(
        fmt::format("[Level] Daily: index: {} , code : {} , difficult : {}", index, code, difficult));
    return GetLevel(difficult, code);
}

int LevelManager::GetEasyIndex(int diff, const std::vector<int>& lvCodeList, engine::RandomSource& random) {
    auto& used = easyPlayDict[diff];
    const int max = std::min(static_cast<int>(lvCodeList.size()), kEasyLevelCount);
    // Once every easy position has been used the round starts over; otherwise the search below
    // could find no unused one.
    if (static_cast<int>(used.size()) >= max) {
        used.clear();
        engine::Log::Info(fmt::format("clear easy index--------------------->{}", diff));
    }
    int r = 0;
    // The tries are limited to max, so the loop ends even if each draw hits a used position; the
    // last one drawn is then returned as a repeat.
    for (int attempt = 0; attempt < max; ++attempt) {
        r = random.Range(0, max);
        engine::Log::Info(fmt::format("GetEasyIndex : {} , count : {}", r, attempt));
        if (std::find(used.begin(), used.end(), r) == used.end()) {
            used.push_back(r);
            break;
        }
    }
    return r;
}

}  // namespace flow
