#pragma once
// A record to and from its stored text. Records are structs with to_json, and either from_json or
// ReadJson(json, record) -> bool (found by argument lookup). Text comes from the player's
// storage, so nothing here throws: a failure answers none and says why.

#include <nlohmann/json.hpp>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "engine/JsonSafe.h"

namespace data {

template <class T>
concept ReadsJson = requires(const nlohmann::json& j, T& t) {
    { ReadJson(j, t) } -> std::same_as<bool>;
};

// Compact text with every field under its own name; none when the record cannot be written.
template <class T>
std::optional<std::string> RecordToText(const T& record, std::string* error = nullptr) {
    try {
        return engine::DumpJsonSafe(nlohmann::json(record), error);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

template <class T>
std::optional<T> RecordFromText(std::string_view text, std::string* error = nullptr) {
    const auto document = engine::ParseJsonSafe(text, engine::kJsonMaxBytes, engine::kJsonMaxDepth, error);
    if (!document) return std::nullopt;
    T record{};
    if constexpr (ReadsJson<T>) {
        if (ReadJson(*document, record)) return record;
        if (error) *error = "a field of the wrong type";
        return std::nullopt;
    } else {
        try {
            document->get_to(record);
            return record;
        } catch (const std::exception& e) {
            if (error) *error = e.what();
            return std::nullopt;
        }
    }
}

}  // namespace data
