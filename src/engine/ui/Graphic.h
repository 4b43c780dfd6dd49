#pragma once
// Base of everything the renderer draws on a UI rect: a tint colour, and whether the pointer can hit it.

#include <utility>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphic : public Component {
  public:
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { Set(color_, c); }
    [[nodiscard]] float alpha() const { return color_.a; }
    void SetAlpha(float a) { Set(color_.a, a); }

    // Pointer events stop at the topmost graphic with this set.
    [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Alpha times the alpha of every canvas group above (what the player actually sees).
    [[nodiscard]] float EffectiveAlpha() const;

    // Tells the app to draw again; the setters do it, a write to a public field after the graphic's
    // first frame must call it.
    void SetDirty();

  protected:
    // As SetDirty, for a change of a text's words alone.
    void SetWordsDirty();
    template <class T, class U>
    void Set(T& field, U&& value) {
        if (field == value) return;
        field = std::forward<U>(value);
        SetDirty();
    }

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
