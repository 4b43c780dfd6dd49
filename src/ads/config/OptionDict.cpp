/*
 * Holds the options in a vector searched from the front; names stay unique because Set looks for a
 * match before it appends.
 */
#include "ads/config/OptionDict.h"

namespace pz {

void OptionDict::Set(std::string name, std::string value) {
    for (auto& [existing, old] : entries_)
        if (existing == name) {
            old = std::move(value);
            return;
        }
    entries_.emplace_back(std::move(name), std::move(value));
}

// The pointer leads into entries_, so a later Set may change its text or leave it dangling.
const std::string* OptionDict::Find(std::string_view name) const {
    for (const auto& [existing, value] : entries_)
        if (existing == name) return &value;
    return nullptr;
}

}  // namespace pz
