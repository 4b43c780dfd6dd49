/*
 * Converts the consent record to JSON and back.
 */
#include "platform/rating/GDPRConfirm.h"

namespace pz {

void to_json(nlohmann::json& j, const GDPRConfirm& save) {
    j = nlohmann::json{{"firstShow", save.firstShow}, {"agree", save.agree}};
}

bool ReadJson(const nlohmann::json& j, GDPRConfirm& save) {
    if (!j.is_object()) return false;
    for (auto [name, field] : {std::pair{"firstShow", &save.firstShow}, std::pair{"agree", &save.agree}}) {
        const auto it = j.find(name);
        // A missing field keeps the value `save` came with; a non-boolean one fails the read,
        // perhaps after firstShow was already set.
        if (it == j.end()) continue;
        if (!it->is_boolean()) return false;
        *field = it->get<bool>();
    }
    return true;
}

}  // namespace pz
