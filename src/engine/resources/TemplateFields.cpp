/*
 * Typed readers for single fields of a JSON object. Each one looks its key up through Find, checks
 * the JSON type before converting, and returns the caller's fallback if either step fails. Float
 * numbers pass through ToFloat, which keeps out values a float cannot hold. Values of several
 * parts are taken whole or not at all: one bad component gives the full fallback, never a mixture.
 */
#include "engine/resources/TemplateFields.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// A number a float can hold: beyond its range the conversion is undefined, and an infinity or NaN
// would spread through every layout sum it enters.
bool ToFloat(const TemplateFields::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}

}  // namespace

// The pointer leads into the object passed in and is good only while that object lives unchanged.
// A key whose value is null is still found; the typed readers then fall back because of its type.
const TemplateFields::json* TemplateFields::Find(const json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

float TemplateFields::Float(const json& object, std::string_view key, float fallback) {
    const json* v = Find(object, key);
    float value = fallback;
    return v && ToFloat(*v, value) ? value : fallback;
}

int TemplateFields::Int(const json& object, std::string_view key, int fallback) {
    const json* v = Find(object, key);
    if (!v || !v->is_number()) return fallback;
    const double d = v->get<double>();
    // The range is checked before the cast, since converting an out-of-range double to int is
    // undefined. Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    return d >= -2147483648.0 && d <= 2147483647.0 ? int(d) : fallback;
}

bool TemplateFields::Bool(const json& object, std::string_view key, bool fallback) {
    const json* v = Find(object, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string TemplateFields::String(const json& object, std::string_view key, std::string fallback) {
    const json* v = Find(object, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

Vector2 TemplateFields::Vec2(const json& object, std::string_view key, Vector2 fallback) {
    const json* v = Find(object, key);
    Vector2 value;
    // The size is tested before the elements are indexed. If only the second one is bad, value.x
    // is already written, but value is then dropped.
    if (!v || !v->is_array() || v->size() != 2 || !ToFloat((*v)[0], value.x) || !ToFloat((*v)[1], value.y))
        return fallback;
    return value;
}

Vector3 TemplateFields::Scale(const json& object, std::string_view key, Vector3 fallback) {
    const json* v = Find(object, key);
    if (!v) return fallback;
    float s = 1;
    if (v->is_number()) return ToFloat(*v, s) ? Vector3{s, s, s} : fallback;
    if (!v->is_array() || v->size() < 2 || v->size() > 3) return fallback;
    // Starting from ones supplies a missing z: [2, 3] gives {2, 3, 1}.
    float c[3] = {1, 1, 1};
    for (std::size_t i = 0; i < v->size(); ++i)
        if (!ToFloat((*v)[i], c[i])) return fallback;
    return {c[0], c[1], c[2]};
}

Color TemplateFields::Colour(const json& object, std::string_view key, Color fallback) {
    const json* v = Find(object, key);
    if (!v) return fallback;
    // Array components are taken as they are, without clamping to 0..1.
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v->size(); ++i)
            if (!ToFloat((*v)[i], c[i])) return fallback;
        return {c[0], c[1], c[2], c[3]};
    }
    if (!v->is_string()) return fallback;
    const std::string hex = v->get<std::string>();
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return fallback;
    float c[4] = {1, 1, 1, 1};
    // Takes two digits for each channel: 7 characters run i = 0..2 and leave alpha at 1, 9
    // characters run i = 0..3. "#80FF00" gives 128 / 255 = 0.502, then 1, 0 and alpha 1.
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        unsigned byte = 0;
        const char* first = hex.data() + 1 + i * 2;
        const auto [end, ec] = std::from_chars(first, first + 2, byte, 16);
        // from_chars stops quietly at the first character that is not a hex digit, so "1G" would
        // read as 1; comparing end makes sure both digits were used.
        if (ec != std::errc{} || end != first + 2) return fallback;
        c[i] = float(byte) / 255.f;
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace engine
