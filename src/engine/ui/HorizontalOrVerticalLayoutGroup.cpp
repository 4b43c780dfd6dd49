/*
 * Measures and places a single row or column. Both methods add up the child sizes and gaps along
 * the main axis; PreferredSize also takes the thickest child across it, while Layout gets its
 * start from StartOffset and steps from child to child.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {
namespace {

float Along(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    // Axis 0 is x and 1 is y, so 1 - main is the other axis.
    const int main = vertical_ ? 1 : 0;
    float length = 0, thickness = 0;
    const auto children = ActiveChildren();
    for (Node* child : children) {
        length += Along(child->size(), main);
        thickness = std::max(thickness, Along(child->size(), 1 - main));
    }
    // The count is unsigned, so without the check an empty group would wrap round to a huge
    // length.
    if (!children.empty()) length += spacing * float(children.size() - 1);
    const Vector2 inner = vertical_ ? Vector2{thickness, length} : Vector2{length, thickness};
    return inner + Vector2{padding.horizontal(), padding.vertical()};
}

void HorizontalOrVerticalLayoutGroup::Layout() {
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const auto children = ActiveChildren();
    std::vector<Vector2> sizes;
    float length = 0;
    for (Node* child : children) {
        sizes.push_back(child->size());
        length += Along(sizes.back(), main);
    }
    if (!children.empty()) length += spacing * float(children.size() - 1);

    const Vector2 own = node().size();
    const float crossSpace = Along(own, cross) - (cross == 0 ? padding.horizontal() : padding.vertical());
    const float crossStart = cross == 0 ? padding.left : padding.top;
    float position = StartOffset(main, length);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2 size = sizes[i];
        // With 200 units across, a child of 80 and centre alignment (0.5), the child starts 60
        // past the padding.
        const float across = crossStart + (crossSpace - Along(size, cross)) * AlignmentOnAxis(cross);
        PlaceChild(*children[i], vertical_ ? Vector2{across, position} : Vector2{position, across}, size);
        position += Along(size, main) + spacing;
    }
}

}  // namespace engine
