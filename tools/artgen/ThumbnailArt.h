#pragma once
// Theme thumbnails "img_skin_thumbnails_0{nn}_medium": the theme's table with its back and a face
// in its card style, as the player would see the table.

#include "Sprite.h"

namespace artgen {

class ThumbnailArt {
  public:
    // Drawn in a 144 x 216 frame; stored at 1.5 times that, so the list stays sharp on a
    // 1080-pixel-wide phone where a thumbnail spans about 260 pixels.
    static constexpr int kWidth = 144, kHeight = 216;
    static constexpr double kPixelScale = 1.5;
    static Sprite Make(int number, const Sprite& background, const Sprite& back);
};

}  // namespace artgen
