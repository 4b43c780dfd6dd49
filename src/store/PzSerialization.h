#pragma once
// Collections in a form any record serializer handles: a list as {"target":[...]}, a dictionary
// as two parallel lists {"keys":[...],"values":[...]}.
//
//   PzSerialization<int> list(std::vector<int>{1, 2});
//   PzSerialization<std::string, int> map(std::map<std::string, int>{{"a", 1}});

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace data {

template <class... T>
class PzSerialization;

// The list form.
template <class T>
class PzSerialization<T> {
  public:
    PzSerialization() = default;
    explicit PzSerialization(std::vector<T> list) : target(std::move(list)) {}

    [[nodiscard]] const std::vector<T>& ToList() const { return target; }

    std::vector<T> target;

    friend void to_json(nlohmann::json& j, const PzSerialization& s) { j = {{"target", s.target}}; }
    friend void from_json(const nlohmann::json& j, PzSerialization& s) {
        s.target = j.value("target", std::vector<T>{});
    }
};

// The dictionary form.
template <class TKey, class TValue>
class PzSerialization<TKey, TValue> {
  public:
    PzSerialization() = default;
    explicit PzSerialization(std::map<TKey, TValue> dictionary) : target(std::move(dictionary)) {}

    [[nodiscard]] const std::map<TKey, TValue>& ToDictionary() const { return target; }

    // Before writing: the pairs of the dictionary, in its order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : target) {
            keys.push_back(key);
            values.push_back(value);
        }
    }
    // After reading: the dictionary from as many pairs as both lists have. A repeated key keeps its
    // first value instead of failing the whole record.
    void OnAfterDeserialize() {
        target.clear();
        const std::size_t count = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < count; ++i) target.try_emplace(keys[i], values[i]);
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue> target;

    friend void to_json(nlohmann::json& j, const PzSerialization& s) {
        PzSerialization copy(s.target);
        copy.OnBeforeSerialize();
        j = {{"keys", copy.keys}, {"values", copy.values}};
    }
    friend void from_json(const nlohmann::json& j, PzSerialization& s) {
        s.keys = j.value("keys", std::vector<TKey>{});
        s.values = j.value("values", std::vector<TValue>{});
        s.OnAfterDeserialize();
    }
};

}  // namespace data
