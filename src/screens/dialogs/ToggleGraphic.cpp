/*
 * Start caches weak references to the toggle and its two children, and Update then copies the
 * toggle's state onto them.
 */
#include "screens/dialogs/ToggleGraphic.h"

#include "engine/Node.h"
#include "engine/ui/Toggle.h"

namespace screens {
namespace {

void Show(const engine::WeakRef<engine::Node>& ref, bool active) {
    // Polled, so the node is touched only when its state really differs.
    if (engine::Node* n = ref.Get(); n && n->activeSelf() != active) n->SetActive(active);
}

}  // namespace

void ToggleGraphic::Start() {
    if (auto* toggle = node().GetComponent<engine::Toggle>()) toggle_ = toggle->Weak<engine::Toggle>();
    if (engine::Node* on = node().Find("On")) on_ = on->Weak();
    if (engine::Node* off = node().Find("Off")) off_ = off->Weak();
    // Sets the children right at once instead of waiting for the next poll.
    Update();
}

void ToggleGraphic::Update() {
    const engine::Toggle* toggle = toggle_.Get();
    if (!toggle) return;
    Show(on_, toggle->isOn());
    Show(off_, !toggle->isOn());
}

}  // namespace screens
