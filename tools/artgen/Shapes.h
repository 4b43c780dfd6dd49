#pragma once
// Path builders shared by the cards and the UI. Suit paths fill the box (-1,-1)-(1,1), y down.

#include "Color.h"
#include "Surface.h"

#include <cairo.h>

namespace artgen {

class Shapes {
  public:
    // Suits by their game numbers: 1 spade, 2 heart, 3 club, 4 diamond.
    static void Suit(cairo_t* cr, int suit, double cx, double cy, double size);
    static void Heart(cairo_t* cr);
    static void Spade(cairo_t* cr);
    static void Club(cairo_t* cr);
    static void Diamond(cairo_t* cr);

    static void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
    static void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
                     double rotation = 0);
    static void Circle(cairo_t* cr, double cx, double cy, double r);

    // Fills the current path with a vertical gradient between two colours.
    static void FillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                             bool preserve = false);
    // Box-blurs the surface's pixels three times (close to a Gaussian); radius in pixels.
    static void Blur(Surface& surface, int radius);
};

}  // namespace artgen
