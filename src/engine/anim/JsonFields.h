#pragma once
// Non-throwing reads of template fields: a missing or mistyped field answers the default.

#include <nlohmann/json.hpp>

#include <string>

#include "engine/Math.h"

namespace engine::json_fields {

inline float Float(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

inline int Int(const nlohmann::json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

inline bool Bool(const nlohmann::json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

inline std::string String(const nlohmann::json& j, const char* key, std::string fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// [x, y, z] (missing entries from the fallback) or a single number for all three.
inline bool ReadVector3(const nlohmann::json& v, Vector3& out) {
    if (v.is_number()) {
        const float f = v.get<float>();
        out = {f, f, f};
        return true;
    }
    if (!v.is_array() || v.empty() || v.size() > 3) return false;
    float* fields[3] = {&out.x, &out.y, &out.z};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        *fields[i] = v[i].get<float>();
    }
    return true;
}

// [r, g, b, a] with a optional, components 0..1.
inline bool ReadColor(const nlohmann::json& v, Color& out) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    float* fields[4] = {&out.r, &out.g, &out.b, &out.a};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        *fields[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace engine::json_fields
