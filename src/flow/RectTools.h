#pragma once
// Conversions between screen points and table elements. World space is the screen in pixels (origin
// at the bottom left), so no camera takes part.

#include <optional>

#include "engine/Math.h"

namespace engine {
class Canvas;
class Node;
}  // namespace engine

namespace flow {

class RectTools {
  public:
    static constexpr const char* kGameTableTag = "GameTable";

    // The element tagged "GameTable", looked up once per app and kept while it lives.
    [[nodiscard]] static engine::Node* GetGameTable();
    [[nodiscard]] static engine::Canvas* GetGameRootCanvas();

    // The screen point in the element's local coordinates; none when the element's map is degenerate.
    [[nodiscard]] static std::optional<engine::Vector2> ScreenPointToLocalPoint(const engine::Node& element,
                                                                                engine::Vector2 screenPoint);
    [[nodiscard]] static std::optional<engine::Vector2> ScreenPointToLocalPointInGameTable(
        engine::Vector2 screenPoint);
    // From the element's bottom-left to its top-right corner, in screen points.
    [[nodiscard]] static engine::Rect RectToScreenSpace(const engine::Node& element);
    [[nodiscard]] static bool RectangleContainsScreenPoint(const engine::Node& element,
                                                           engine::Vector2 screenPoint);
    // The anchored position for `to` that lines its pivot up with `from`'s.
    [[nodiscard]] static engine::Vector2 SwitchToRect(const engine::Node& from, const engine::Node& to);
    [[nodiscard]] static std::optional<engine::Vector2> SwitchToGameTableRect(const engine::Node& from);
};

}  // namespace flow
