#pragma once
// The UI atlas ("UI") and the table backgrounds ("Textures/Bg").

#include "AtlasPacker.h"

namespace artgen {

class UiArt {
  public:
    static constexpr double kScale = 2.0;            // UI sprites: 2x the 720 x 1280 design
    static constexpr double kBackgroundScale = 0.5;  // 360 x 640 pictures stretched over the screen
    static constexpr int kThemes = 44;

    // Backgrounds go to their own atlas; the thumbnails are drawn from them.
    static void AddTo(AtlasPacker& ui, AtlasPacker& backgrounds);
};

}  // namespace artgen
