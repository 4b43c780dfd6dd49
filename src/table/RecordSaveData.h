#pragma once
// The saved form of one undo record: card ids, their pile indices, their groups and the revealed cards.

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace table {

struct RecordSaveData {
    std::vector<int> cards;
    std::vector<int> origins;
    std::vector<int> orders;
    std::vector<int> flips;

    bool operator==(const RecordSaveData&) const = default;

    [[nodiscard]] nlohmann::json ToJson() const;
    // Reads the four lists from a saved object without throwing; a missing or malformed list reads
    // as empty and a non-integer entry is dropped.
    [[nodiscard]] static RecordSaveData FromJson(const nlohmann::json& value);
};

}  // namespace table
