/*
 * Climbs from its own node to the nearest ancestor with a PzAgeGate and passes it the click; with
 * none, the click is dropped.
 */
#include "platform/dialogs/PzAgeGateBackground.h"

#include "engine/Node.h"
#include "platform/dialogs/PzAgeGate.h"

namespace pz {

void PzAgeGateBackground::OnPointerClick(const engine::PointerEventData& eventData) {
    for (engine::Node* n = node().parent(); n; n = n->parent())
        if (auto* gate = n->GetComponent<PzAgeGate>()) {
            gate->OnBackgroundClick(eventData);
            return;
        }
}

}  // namespace pz
