#pragma once
// Scales its canvas so a layout made for the reference resolution fills any screen. The match factor
// blends between fitting the width (0) and the height (1) in log space, so a blend of 0.5 on a
// screen twice as wide and equally tall gives the geometric mean of the two scales.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class CanvasScaler : public Component {
  public:
    [[nodiscard]] Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    [[nodiscard]] float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);

    // The canvas scale for the app's screen now.
    [[nodiscard]] float ScaleFactor() const;
    [[nodiscard]] static float ScaleFor(Vector2 screenSize, Vector2 reference, float match);

  protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

  private:
    void Refresh();

    Vector2 referenceResolution_{720, 1280};
    float matchWidthOrHeight_ = 0;
};

}  // namespace engine
