#pragma once
// Development overlay: a "Click Here" box at the top centre of the screen.

#include "engine/Component.h"

namespace screens {

class DemoScript : public engine::Component {
  public:
    // The look of its text area.
    struct Skin {
        int fontSize = 20;
    } guiSkin;

  protected:
    void Awake() override;
};

}  // namespace screens
