#pragma once
// The player's consent answer, stored as JSON under "GDPRConfirm".

#include <nlohmann/json.hpp>

namespace pz {

struct GDPRConfirm {
    bool firstShow = true;  // the consent dialog has not been shown yet
    bool agree = true;
};

void to_json(nlohmann::json& j, const GDPRConfirm& save);
bool ReadJson(const nlohmann::json& j, GDPRConfirm& save);

}  // namespace pz
