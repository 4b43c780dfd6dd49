#pragma once
// Base of the layout groups: they place their active children inside their own rect, minus the
// padding, aligned by childAlignment. Children are anchored to the group's top-left corner and
// positioned by their pivots. The layout is redone when marked dirty or when the children or the
// group's size changed since the last pass (checked every frame, and at once by LayoutNow()).

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Node;

class LayoutGroup : public Component {
  public:
    using Alignment = TextAnchor;
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
        [[nodiscard]] float horizontal() const { return left + right; }
        [[nodiscard]] float vertical() const { return top + bottom; }
    };

    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;

    void SetDirty() { dirty_ = true; }
    // Lays the children out now if anything changed (for code that reads positions in the same frame).
    void LayoutNow();
    // The size the children need, padding included (a content size fitter grows the node to it).
    [[nodiscard]] virtual Vector2 PreferredSize() const = 0;

  protected:
    void OnEnable() override { SetDirty(); }
    void Update() override { LayoutNow(); }

    virtual void Layout() = 0;
    [[nodiscard]] std::vector<Node*> ActiveChildren() const;
    // 0, 0.5 or 1: how far along the free space the block sits (x from the left, y from the top).
    [[nodiscard]] float AlignmentOnAxis(int axis) const;
    // The start of a block of `required` units on an axis, padding and alignment applied, measured
    // from the left (axis 0) or the top (axis 1).
    [[nodiscard]] float StartOffset(int axis, float required) const;
    // Places a child at `offset` from the group's top-left corner (y down) with that size.
    static void PlaceChild(Node& child, Vector2 offset, Vector2 size);

  private:
    struct Seen {
        const Node* child;
        Vector2 size;
    };
    [[nodiscard]] std::vector<Seen> Snapshot() const;
    void FitContent();

    bool dirty_ = true;
    std::vector<Seen> seen_;
    Vector2 seenSize_;
};

}  // namespace engine
