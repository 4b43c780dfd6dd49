#pragma once
// Small operations on JSON documents.
//
// A JSON value here does not know the object holding it, so Rename names the holder: either the
// object and the property's name, or the whole document and a pointer to the value. A value with no
// property above it (the document itself, or nothing at that place) fails with
// "The parent is missing.".

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace data {

class JsonExtensions {
  public:
    // Trimmed text that starts and ends with {} or [] and parses; otherwise false, logging why.
    [[nodiscard]] static bool IsValidJson(std::string_view json);

    // Replaces the property `name` of `parentObject` by one named `newName` with the same value.
    static void Rename(nlohmann::json& parentObject, const std::string& name, const std::string& newName);
    // The same for the value at `token` in `document`.
    static void Rename(nlohmann::json& document, const nlohmann::json::json_pointer& token,
                       const std::string& newName);
};

}  // namespace data
