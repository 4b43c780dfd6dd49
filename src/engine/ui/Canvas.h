#pragma once
// A UI layer. A root canvas (one with no canvas above it) covers the whole screen: its node sits at
// the screen centre, sized to the screen divided by its scale factor and scaled by it, so children
// are laid out in reference units. Layers with a higher sorting order are drawn and hit above lower
// ones. Nested canvases are plain rects inside their root layer.

#include "engine/Component.h"

namespace engine {

class App;

class Canvas : public Component {
  public:
    int sortingOrder = 0;

    // The CanvasScaler's factor when the node has an enabled one, else the one set here (default 1).
    [[nodiscard]] float scaleFactor() const;
    void SetScaleFactor(float factor);

    [[nodiscard]] bool isRootCanvas() const;
    // Re-fits a root canvas to the screen; nested canvases are left alone.
    void UpdateLayout();
    // Re-fits every root canvas of the app (before input is hit-tested against them).
    static void UpdateRootCanvases(App& app);

  protected:
    void OnEnable() override { UpdateLayout(); }
    void Update() override { UpdateLayout(); }

  private:
    float scaleFactor_ = 1;
};

}  // namespace engine
