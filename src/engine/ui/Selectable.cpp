/*
 * Decides whether a widget may react, checking its own state first and then the canvas groups up
 * its parent chain.
 */
#include "engine/ui/Selectable.h"

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Starts at the widget's own node; disabled groups have no say.
    for (const Node* n = &node(); n; n = n->parent())
        for (auto* group : n->GetComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable) return false;
    return true;
}

}  // namespace engine
