#pragma once
// An older progress record under "DataGamePlayingSave"; the secondary deal lists read the last
// chapter, level and begin line from it.

#include <nlohmann/json.hpp>

#include <vector>

#include "data/Define.h"

namespace data {

struct DataGamePlayingSave {
    std::vector<std::vector<int>> savedCardListUC;
    std::vector<std::vector<bool>> savedCardFlip;
    std::vector<int> otherStatus;
    bool isDrawOneCard = true;
    Define::GameMode gameMode = Define::GameMode::normal;
    int LastChapter = 0;
    int LastLevel = 0;
    int LastBeginLine = 0;
    std::vector<int> lastGameCardList;
};

void to_json(nlohmann::json& j, const DataGamePlayingSave& save);
bool ReadJson(const nlohmann::json& j, DataGamePlayingSave& save);

}  // namespace data
