#pragma once
// The player's custom dimensions, kept for the install: three lists of distinct tags.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace pz {

struct GaCustomDimension {
    std::optional<std::vector<std::string>> customDimension01;
    std::optional<std::vector<std::string>> customDimension02;
    std::optional<std::vector<std::string>> customDimension03;

    void SetCustomDimension01(const std::string& s) { Add(customDimension01, s); }
    void SetCustomDimension02(const std::string& s) { Add(customDimension02, s); }
    void SetCustomDimension03(const std::string& s) { Add(customDimension03, s); }

  private:
    static void Add(std::optional<std::vector<std::string>>& list, const std::string& s);
};

void to_json(nlohmann::json& j, const GaCustomDimension& dimension);
// A list that is not a list of strings makes the record malformed (it then starts empty).
bool ReadJson(const nlohmann::json& j, GaCustomDimension& dimension);

}  // namespace pz
