#pragma once
// Fits a dialog's panel into its parent with a margin, so a panel laid out for a portrait phone stays
// whole on a landscape one. A panel with a scroll list first gives up height (its list shows fewer rows
// at full size) down to `minHeight`; what still does not fit shrinks uniformly. Never grows past the
// template's size.

#include "engine/Component.h"
#include "engine/Math.h"

namespace screens {

class FitInParent : public engine::Component {
  public:
    float margin = 24;          // reference units on every side
    bool shrinkHeight = false;  // give up height before scaling
    float minHeight = 480;

    // The panel's own size changed (a row shown or hidden): fit that from now on.
    void SetFullSize(engine::Vector2 size);

    [[nodiscard]] static float ScaleToFit(float width, float height, float roomWidth, float roomHeight);

  protected:
    void Start() override;
    // Polled: the parent's size follows the screen, which can turn at any time.
    void Update() override;

  private:
    engine::Vector2 fullSize_{};
};

}  // namespace screens
