#pragma once
// Equality of two dictionaries: the same keys, and values the value comparer finds equal. There is
// deliberately no hash: no cheap hash agrees with an arbitrary value comparer.

#include <functional>
#include <utility>

namespace data {

template <class Dictionary, class ValueComparer = std::equal_to<typename Dictionary::mapped_type>>
class DictionaryComparer {
  public:
    DictionaryComparer() = default;
    explicit DictionaryComparer(ValueComparer valueComparer) : valueComparer_(std::move(valueComparer)) {}

    [[nodiscard]] bool Equals(const Dictionary& x, const Dictionary& y) const {
        if (x.size() != y.size()) return false;
        // Same size and every key of x in y: y has no key x lacks.
        for (const auto& [key, value] : x) {
            const auto other = y.find(key);
            if (other == y.end() || !valueComparer_(value, other->second)) return false;
        }
        return true;
    }
    [[nodiscard]] bool operator()(const Dictionary& x, const Dictionary& y) const { return Equals(x, y); }

  private:
    ValueComparer valueComparer_;
};

}  // namespace data
