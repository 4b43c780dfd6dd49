/*
 * Keeps the three tag lists and converts them to and from JSON. An unset list is left out when
 * writing, and a missing or null key leaves the list as it was when reading, so "no list" survives
 * a round trip.
 */
#include "analytics/GaCustomDimension.h"

#include <algorithm>

namespace pz {
namespace {

void Write(nlohmann::json& j, const char* key, const std::optional<std::vector<std::string>>& list) {
    if (list) j[key] = *list;
}

bool Read(const nlohmann::json& j, const char* key, std::optional<std::vector<std::string>>& list) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_array()) return false;
    std::vector<std::string> tags;
    for (const auto& tag : *it) {
        if (!tag.is_string()) return false;
        tags.push_back(tag.get<std::string>());
    }
    // The list is replaced only after all its tags have passed, so a bad tag leaves it untouched.
    list = std::move(tags);
    return true;
}

}  // namespace

void GaCustomDimension::Add(std::optional<std::vector<std::string>>& list, const std::string& s) {
    if (!list) list.emplace();
    // A tag already present is not added again, and the order of first use is kept.
    if (std::find(list->begin(), list->end(), s) == list->end()) list->push_back(s);
}

void to_json(nlohmann::json& j, const GaCustomDimension& dimension) {
    j = nlohmann::json::object();
    Write(j, "customDimension01", dimension.customDimension01);
    Write(j, "customDimension02", dimension.customDimension02);
    Write(j, "customDimension03", dimension.customDimension03);
}

bool ReadJson(const nlohmann::json& j, GaCustomDimension& dimension) {
    if (!j.is_object()) return false;
    // Reading stops at the first malformed list, but lists before it have already been replaced,
    // so a false result can leave the record partly filled.
    return Read(j, "customDimension01", dimension.customDimension01) &&
           Read(j, "customDimension02", dimension.customDimension02) &&
           Read(j, "customDimension03", dimension.customDimension03);
}

}  // namespace pz
