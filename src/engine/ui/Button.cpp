/*
 * Pointer clicks and scripted clicks share one interactable check before listeners run.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::Click() {
    if (IsInteractable()) Press();
}

void Button::Press() {
    onClick.Invoke();
}

}  // namespace engine
