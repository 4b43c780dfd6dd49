#include "screens/dialogs/FitInParent.h"

#include <algorithm>

#include "engine/Node.h"

namespace screens {

float FitInParent::ScaleToFit(float width, float height, float roomWidth, float roomHeight) {
    if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0) return 1;
    return std::min({1.f, roomWidth / width, roomHeight / height});
}

void FitInParent::Update() {
    const engine::Node* parent = node().parent();
    if (!parent) return;
    const engine::Vector2 own = node().size();
    const engine::Vector2 room = parent->size();
    const float scale = ScaleToFit(own.x, own.y, room.x - 2 * margin, room.y - 2 * margin);
    if (node().localScale().x != scale) node().SetLocalScale({scale, scale, 1});
}

}  // namespace screens
