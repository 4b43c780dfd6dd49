#include "engine/ui/Graphic.h"

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

float Graphic::EffectiveAlpha() const {
    float a = color_.a;
    for (const Node* n = &node(); n; n = n->parent())
        for (auto* group : n->GetComponents<CanvasGroup>()) a *= group->alpha;
    return a;
}

}  // namespace engine
