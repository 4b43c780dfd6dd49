#pragma once
// What a component factory may use while a template is being built: the template's nodes by path
// (for fields that point at other nodes, such as a scroll list's content) and steps deferred until
// the whole tree exists. Deferred steps run before the new tree becomes active.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

class PrefabContext {
  public:
    PrefabContext(Node& root, std::string source, std::vector<std::function<void()>>& deferred)
        : root_(root), source_(std::move(source)), deferred_(deferred) {}

    [[nodiscard]] Node& root() const { return root_; }
    // The template being read ("Prefabs/UIGame"), for log lines.
    [[nodiscard]] const std::string& source() const { return source_; }
    // A node of this template by its path of names from the template's root; "" or "." is the root.
    [[nodiscard]] Node* FindNode(std::string_view path) const;
    void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
    // Logs a warning naming the template.
    void Warn(std::string_view text) const;

  private:
    Node& root_;
    std::string source_;
    std::vector<std::function<void()>>& deferred_;
};

}  // namespace engine
