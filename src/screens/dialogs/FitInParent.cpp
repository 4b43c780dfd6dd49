/*
 * Keeps a node inside its parent less a margin, first by lowering its height if allowed, then by
 * scaling. Update works from fullSize_, not the current size, so the node grows back when room
 * returns.
 */
#include "screens/dialogs/FitInParent.h"

#include <algorithm>

#include "engine/Node.h"

namespace screens {

float FitInParent::ScaleToFit(float width, float height, float roomWidth, float roomHeight) {
    if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0) return 1;
    return std::min({1.f, roomWidth / width, roomHeight / height});
}

void FitInParent::Start() {
    fullSize_ = node().size();
    Update();
}

void FitInParent::SetFullSize(engine::Vector2 size) {
    node().SetSize(size);
    fullSize_ = size;
    Update();
}

void FitInParent::Update() {
    const engine::Node* parent = node().parent();
    if (!parent) return;
    const engine::Vector2 room = parent->size() - engine::Vector2{2 * margin, 2 * margin};
    engine::Vector2 size = fullSize_;
    // Full height 800, minimum 600: room 700 gives 700; room 500 gives 600, and scaling by 0.83
    // does the rest.
    if (shrinkHeight && room.y > 0)
        size.y = std::max(std::min(fullSize_.y, room.y), std::min(minHeight, fullSize_.y));
    if (node().size() != size) node().SetSize(size);
    const float scale = ScaleToFit(size.x, size.y, room.x, room.y);
    if (node().localScale().x != scale) node().SetLocalScale({scale, scale, 1});
}

}  // namespace screens
