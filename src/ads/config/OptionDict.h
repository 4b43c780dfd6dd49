#pragma once
// The options of one option string, by name, in the order the names first appeared: the provider
// lists are built in that order.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pz {

class OptionDict {
  public:
    using Entry = std::pair<std::string, std::string>;

    // Adds the name at the end, or replaces the value of a name already there (keeping its place).
    void Set(std::string name, std::string value);
    // The value of `name`, or none.
    [[nodiscard]] const std::string* Find(std::string_view name) const;
    [[nodiscard]] bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] auto begin() const { return entries_.begin(); }
    [[nodiscard]] auto end() const { return entries_.end(); }
    bool operator==(const OptionDict&) const = default;

  private:
    // Option strings hold a handful of entries: a list beats a hash map here.
    std::vector<Entry> entries_;
};

}  // namespace pz
