#pragma once
// Shrinks a dialog's panel uniformly so it fits its parent with a margin: a panel laid out for a
// portrait phone stays whole on a landscape one, and never grows past its own size.

#include "engine/Component.h"

namespace screens {

class FitInParent : public engine::Component {
  public:
    float margin = 24;  // reference units on every side

    [[nodiscard]] static float ScaleToFit(float width, float height, float roomWidth, float roomHeight);

  protected:
    void Start() override { Update(); }
    // Polled: the parent's size follows the screen, which can turn at any time.
    void Update() override;
};

}  // namespace screens
