#pragma once
// The dialogs' button: an accepted click plays the click sound (only with the sound setting on),
// then does what any button does.

#include "engine/ui/Button.h"

namespace screens {

class UIButton : public engine::Button {
  public:
    static constexpr const char* CLICK_CLIP = "se_btnclick";

    void Press() override;
};

}  // namespace screens
