#pragma once
// The player's options, stored as one JSON record under "DataSettingSave".

#include <nlohmann/json.hpp>

#include <vector>

#include "data/Language.h"

namespace data {

struct DataSettingSave {
    bool sound = true;
    bool music = false;
    bool cardnum = true;    // true: draw one card, false: draw three
    bool handtype = false;  // true: left-handed layout
    bool notification = true;
    int Theme = 0;
    std::vector<int> UnLockTheme{0};
    std::vector<int> newTheme;
    Language language = Language::Engilsh;
};

void to_json(nlohmann::json& j, const DataSettingSave& save);
// Reads the stored fields over `save`; false when the record is malformed.
bool ReadJson(const nlohmann::json& j, DataSettingSave& save);

}  // namespace data
