/*
 * Finds the icon component on a node, accepting a null node.
 */
#include "screens/dialogs/AdIcon.h"

#include "engine/Node.h"

namespace screens {

AdIcon* AdIcon::On(engine::Node* node) {
    return node ? node->GetComponent<AdIcon>() : nullptr;
}

}  // namespace screens
