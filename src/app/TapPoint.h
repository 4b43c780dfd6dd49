#pragma once
// Where the automation harness presses to reach a node that others may partly cover: a point of the
// node's rect where the pointer's hit test (the event system's draw-order walk, topmost first) lands
// on the node itself or on a node under it.

#include <functional>
#include <optional>

#include "engine/Math.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace app {

class TapPoint {
  public:
    // Screen pixels (y up) of such a point, the one deepest inside the part of the node that takes the
    // pointer (so that a press rounded to whole pixels still lands there), the nearest to the node's
    // centre among equals; `allowed`, when given, can refuse points. None when no point qualifies.
    [[nodiscard]] static std::optional<engine::Vector2> Find(
        engine::App& app, const engine::Node& target,
        const std::function<bool(engine::Vector2)>& allowed = {});
};

}  // namespace app
