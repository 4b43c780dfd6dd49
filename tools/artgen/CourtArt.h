#pragma once
// Court pictures of face style 2: a framed bust of the Jack, Queen or King in the suit's colours.
// Drawn in an 80 x 90 unit box, scaled by the caller's pixels per unit.

#include <cairo.h>

namespace artgen {

class CourtArt {
  public:
    static void Draw(cairo_t* cr, int suit, int rank, double scale);

  private:
    struct Palette;
    static const Palette& PaletteOf(int suit);
    static void Panel(cairo_t* cr, const Palette& p);
    static void Robe(cairo_t* cr, const Palette& p, int suit, int rank);
    static void Head(cairo_t* cr, const Palette& p, int rank);
    static void King(cairo_t* cr, const Palette& p);
    static void Queen(cairo_t* cr, const Palette& p);
    static void Jack(cairo_t* cr, const Palette& p);
    static void Sceptre(cairo_t* cr, const Palette& p, int suit);
    static void Rose(cairo_t* cr, const Palette& p);
    static void Sword(cairo_t* cr, const Palette& p);
};

}  // namespace artgen
