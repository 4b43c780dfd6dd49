#pragma once
// Fits the background's parent to the safe area, once, when it is first enabled.

#include "engine/Component.h"
#include "engine/Screen.h"

namespace screens {

class BgParentAdapting : public engine::Component {
  public:
    // Anchors of the safe area as fractions of the screen.
    static void FitToSafeArea(engine::Node& node, const engine::Screen& screen);

  protected:
    void OnEnable() override;

  private:
    bool done_ = false;
};

}  // namespace screens
