#pragma once
// Theme thumbnails "img_skin_thumbnails_0{nn}_medium": the theme's table with its back and a face
// in its card style, as the player would see the table.

#include "Sprite.h"

namespace artgen {

class ThumbnailArt {
  public:
    static constexpr int kWidth = 144, kHeight = 216;
    static Sprite Make(int number, const Sprite& background, const Sprite& back);
};

}  // namespace artgen
