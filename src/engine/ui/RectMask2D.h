#pragma once
// Clips its subtree to its own rect: nothing outside is drawn, and the pointer cannot hit a part of a
// child that sticks out (a scroll list's rows beyond its viewport).

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Node;

class RectMask2D : public Component {
  public:
    // False when an enabled mask on the node or above it leaves the screen point outside.
    [[nodiscard]] static bool IsVisibleAt(const Node& node, Vector2 screenPoint);
    // The screen rect the node is drawn within (the intersection of its masks), none when unmasked.
    [[nodiscard]] static std::optional<Rect> ClipRect(const Node& node);
};

}  // namespace engine
