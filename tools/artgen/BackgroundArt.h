#pragma once
// Table backgrounds "Bg01" ... "Bg44": 360 x 640 pictures meant to be stretched over the screen
// (smooth gradients and soft textures survive the stretch; nothing in them needs to be sharp).

#include "Sprite.h"
#include "ThemeStyle.h"

namespace artgen {

class BackgroundArt {
  public:
    static constexpr int kWidth = 360, kHeight = 640;
    static Sprite Make(int number);

  private:
    static void Felt(Surface& s, const ThemeStyle& st);
    static void Gradient(Surface& s, const ThemeStyle& st);
    static void Wood(Surface& s, const ThemeStyle& st);
    static void Bokeh(Surface& s, const ThemeStyle& st);
    static void Linen(Surface& s, const ThemeStyle& st);
    static void LowPoly(Surface& s, const ThemeStyle& st);
    static void Dunes(Surface& s, const ThemeStyle& st);
    static void Noise(Surface& s, int amount, unsigned seed);
    static void Vignette(Surface& s, double strength);
};

}  // namespace artgen
