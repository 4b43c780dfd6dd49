#pragma once
// The day of the last share, stored under "DataFBShareSave".

#include <nlohmann/json.hpp>

namespace data {

struct DataFBShareSave {
    int shareTime = 0;  // day of month
};

void to_json(nlohmann::json& j, const DataFBShareSave& save);
bool ReadJson(const nlohmann::json& j, DataFBShareSave& save);

}  // namespace data
