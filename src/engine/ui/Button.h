#pragma once
// A clickable button: a click (press and release on it, without a drag) calls its onClick listeners
// when it is interactable. The picture is a sibling Graphic on the same node.

#include "engine/input/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    // What a click does once it is accepted. Subclasses add to it (the click sound of the dialogs'
    // buttons plays before the listeners run).
    virtual void Press();
    // A click from code or the automation harness: the same checks as a click of the pointer.
    void Click();
};

}  // namespace engine
