#pragma once
// Reading stored records without throwing. A record is a JSON object; a field that is absent (or
// null) keeps its default, a field of the wrong type or out of range makes the whole record
// malformed, so its owner starts over with fresh defaults instead of half-read values.

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/JsonSafe.h"

namespace data::record_json {

using Json = nlohmann::json;

inline bool ReadValue(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

inline bool ReadValue(const Json& j, int& out) {
    if (j.is_number_integer()) {
        // Stored integers are 32-bit; anything wider is a damaged record, not a value to wrap.
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(INT_MAX)) return false;
            out = static_cast<int>(v);
            return true;
        }
        const auto v = j.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

inline bool ReadValue(const Json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

template <class E>
requires std::is_enum_v<E>
bool ReadValue(const Json& j, E& out) {
    int value = 0;
    if (!ReadValue(j, value)) return false;
    out = static_cast<E>(value);
    return true;
}

// Records nested in records provide ReadJson(json, record) -> bool, found by argument lookup.
template <class T>
requires requires(const Json& j, T& t) {
    { ReadJson(j, t) } -> std::same_as<bool>;
}
bool ReadValue(const Json& j, T& out) {
    return ReadJson(j, out);
}

template <class T>
bool ReadValue(const Json& j, std::vector<T>& out) {
    if (!j.is_array()) return false;
    std::vector<T> items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        T item{};
        if (!ReadValue(j[i], item)) return false;
        items[i] = std::move(item);
    }
    out = std::move(items);
    return true;
}

// Collects the fields of one record; ok() is false once any present field failed.
class Reader {
  public:
    explicit Reader(const Json& object) : object_(object), ok_(object.is_object()) {}

    template <class T>
    Reader& Field(const char* key, T& out) {
        if (!ok_) return *this;
        const auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return *this;
        T value = out;
        if (!ReadValue(*it, value)) {
            ok_ = false;
            failedField_ = key;
            return *this;
        }
        out = std::move(value);
        return *this;
    }

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::string& failedField() const { return failedField_; }

  private:
    const Json& object_;
    bool ok_;
    std::string failedField_;
};

}  // namespace data::record_json

namespace data::record_json {

// How much of a stored value a log line quotes.
inline constexpr std::size_t kQuotedValueMax = 80;

// Names the first field of `doc` that cannot be read even on its own, with the value stored there,
// so the log says what was set aside. Only fields the record knows can fail, so a name is never
// the outside world's; the value is quoted in ASCII and cut short.
template <class T>
std::string MalformedField(const Json& doc) {
    for (const auto& [key, value] : doc.items()) {
        Json alone = Json::object();
        alone[key] = value;
        T fresh{};
        if (ReadJson(alone, fresh)) continue;
        std::string quoted = value.dump(-1, ' ', true, Json::error_handler_t::replace);
        if (quoted.size() > kQuotedValueMax) quoted = quoted.substr(0, kQuotedValueMax) + "...";
        return "malformed field " + key + ": " + quoted;
    }
    return "malformed field";
}

// Parses a stored record over `record` (which holds its defaults). False with `error` set when the
// text is not JSON or a field is malformed; `record` is then unspecified.
template <class T>
bool ParseRecord(std::string_view text, T& record, std::string& error) {
    const auto doc = engine::ParseJsonSafe(text, engine::kJsonMaxBytes, engine::kJsonMaxDepth, &error);
    if (!doc) return false;
    if (!doc->is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (!ReadJson(*doc, record)) {
        error = MalformedField<T>(*doc);
        return false;
    }
    return true;
}

}  // namespace data::record_json
