#pragma once
// Debug contact sheets composed from the packed sprites the way the card template lays them out:
// cards.png (every face, both styles) and themes.png (backs, thumbnails, tables, icons).

#include "AtlasPacker.h"

#include <string>

namespace artgen {

class Preview {
  public:
    static void Write(const AtlasPacker& card, const AtlasPacker& ui, const AtlasPacker& bg,
                      const std::string& dir);

  private:
    static const Sprite* Find(const AtlasPacker& atlas, const std::string& name);
    // Draws a sprite into the rect; a nine-slice keeps its corners at units * px.
    static void Draw(cairo_t* cr, const Sprite& s, double x, double y, double w, double h,
                     double borderScale);
    static void DrawTinted(cairo_t* cr, const Sprite& s, double x, double y, double w, double h,
                           const Color& tint);
    static void DrawCard(cairo_t* cr, const AtlasPacker& card, int suit, int rank, int style, double x,
                         double y, double px);
    static void Cards(const AtlasPacker& card, const AtlasPacker& ui, const std::string& path);
    static void Themes(const AtlasPacker& card, const AtlasPacker& ui, const AtlasPacker& bg,
                       const std::string& path);
};

}  // namespace artgen
