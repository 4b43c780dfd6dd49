#pragma once
// The tiled-sprite form of FullScreenSprite: the tiled drawing size grows instead of the scale.

#include "engine/Component.h"
#include "engine/Screen.h"

namespace screens {

class FullScreenTextureTile : public engine::Component {
  public:
    bool matchHeight = true;
    bool matchSafeArea = true;

    void Fit(const engine::Screen& screen);

  protected:
    void OnEnable() override;

  private:
    bool done_ = false;
};

}  // namespace screens
