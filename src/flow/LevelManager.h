#pragma once
// The prepared deals: the active deal codes of each draw count, read once at start-up, and the two
// ways a game picks one (the next endless deal, the deal of a calendar day).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/LocalDateTime.h"
#include "engine/RandomSource.h"
#include "engine/WeakRef.h"
#include "flow/DatabaseReader.h"
#include "flow/Level.h"
#include "platform/core/Singleton.h"

namespace flow {

class LevelManager : public pz::Singleton<LevelManager> {
  public:
    // The first deals of a table in Id order are its easy ones.
    static constexpr int kEasyLevelCount = 40;
    static constexpr int kDailyIndexOffset = 30;
    static constexpr int kEasyPlayTimeLimit = 3;

    std::map<int, std::vector<int>> cache;
    std::map<int, std::vector<int>> easyPlayDict;
    engine::WeakRef<DatabaseReader> databaseReader;

    void Init();
    void CacheLevel(int difficult);
    [[nodiscard]] std::vector<int> GetLevelsCode(int difficult) const;
    // Only the two draw counts name a table; anything else names none.
    [[nodiscard]] static std::optional<std::string> TableName(int difficult);
    [[nodiscard]] std::optional<Level> GetLevel(int difficult, int code) const;
    [[nodiscard]] std::optional<Level> Next(int difficult);
    [[nodiscard]] std::optional<Level> Daily(int difficult, const engine::DateTime& date) const;
    int GetEasyIndex(int diff, const std::vector<int>& lvCodeList, engine::RandomSource& random);

  private:
    [[nodiscard]] const std::vector<int>* Codes(int difficult) const;
};

}  // namespace flow
