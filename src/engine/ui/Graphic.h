#pragma once
// Base of everything the renderer draws on a UI rect: a tint colour, and whether the pointer can hit it.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphic : public Component {
  public:
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    [[nodiscard]] float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // Pointer events stop at the topmost graphic with this set.
    [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Alpha times the alpha of every canvas group above (what the player actually sees).
    [[nodiscard]] float EffectiveAlpha() const;

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
