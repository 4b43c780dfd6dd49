#pragma once
// Reads the fields of a template's JSON without throwing: a missing field or one of the wrong type
// answers the default, so a damaged template builds what it can.

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Math.h"

namespace engine {

class TemplateFields {
  public:
    using json = nlohmann::json;

    [[nodiscard]] static const json* Find(const json& object, std::string_view key);
    [[nodiscard]] static bool Has(const json& object, std::string_view key) { return Find(object, key); }
    [[nodiscard]] static float Float(const json& object, std::string_view key, float fallback);
    [[nodiscard]] static int Int(const json& object, std::string_view key, int fallback);
    [[nodiscard]] static bool Bool(const json& object, std::string_view key, bool fallback);
    [[nodiscard]] static std::string String(const json& object, std::string_view key,
                                            std::string fallback = {});
    // [x, y]
    [[nodiscard]] static Vector2 Vec2(const json& object, std::string_view key, Vector2 fallback);
    // [x, y, z], [x, y] (z = 1) or one number for all three
    [[nodiscard]] static Vector3 Scale(const json& object, std::string_view key, Vector3 fallback);
    // [r, g, b, a] in 0..1 (a defaults to 1), or "#RRGGBB" / "#RRGGBBAA"
    [[nodiscard]] static Color Colour(const json& object, std::string_view key, Color fallback);

    // An enumeration by name: the index of the name in `names`, or the fallback.
    template <class E>
    [[nodiscard]] static E Enum(const json& object, std::string_view key,
                                std::initializer_list<std::string_view> names, E fallback) {
        const std::string name = String(object, key);
        int index = 0;
        for (std::string_view n : names) {
            if (n == name) return static_cast<E>(index);
            ++index;
        }
        return fallback;
    }
};

}  // namespace engine
