/*
 * Turns the four integer lists of one undo record into a JSON object and back, using the same keys
 * both ways so that a saved record reads back equal.
 */
#include "table/RecordSaveData.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace table {

namespace {

std::vector<int> ReadIntList(const nlohmann::json& object, const char* key) {
    std::vector<int> list;
    if (!object.is_object()) return list;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return list;
    for (const auto& entry : *it) {
        if (!entry.is_number_integer()) continue;
        const auto value = entry.get<long long>();
        // Checked before narrowing, so 3000000000 is dropped instead of wrapping. Dropped entries
        // leave no gap: [5, 3000000000, 7] reads as [5, 7].
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) continue;
        list.push_back(static_cast<int>(value));
    }
    return list;
}

}  // namespace

nlohmann::json RecordSaveData::ToJson() const {
    return {{"cards", cards}, {"origins", origins}, {"orders", orders}, {"flips", flips}};
}

RecordSaveData RecordSaveData::FromJson(const nlohmann::json& value) {
    return {ReadIntList(value, "cards"), ReadIntList(value, "origins"), ReadIntList(value, "orders"),
            ReadIntList(value, "flips")};
}

}  // namespace table
