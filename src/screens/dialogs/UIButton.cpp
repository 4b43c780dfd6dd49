/*
 * Starts the click clip, then hands the press to the base button.
 */
#include "screens/dialogs/UIButton.h"

#include "screens/UIControl.h"

namespace screens {

void UIButton::Press() {
    UIControl::PlayAudio(CLICK_CLIP);
    engine::Button::Press();
}

}  // namespace screens
