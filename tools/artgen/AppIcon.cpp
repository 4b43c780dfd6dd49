#include "AppIcon.h"

#include "Color.h"
#include "PngWriter.h"
#include "Shapes.h"
#include "Surface.h"

#include <cstdio>
#include <filesystem>
#include <numbers>

namespace artgen {
namespace {

const Color kFeltTop = Color::Hex(0x2E9E5B);
const Color kFeltBottom = Color::Hex(0x16643A);
const Color kCardEdge = Color::Hex(0xB8C2CC);
const Color kRed = Color::Hex(0xD3283A);
const Color kBlack = Color::Hex(0x1E2430);

// One card in a 100-unit icon box, centred on (cx, cy) and turned by `degrees`.
void DrawCard(cairo_t* cr, double cx, double cy, double degrees, int suit, const Color& ink, double px) {
    const double w = 50, h = 70;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * std::numbers::pi / 180);
    // A soft shadow keeps the front card apart from the back one even at 16 px.
    Shapes::RoundedRect(cr, -w / 2 + 1.2, -h / 2 + 2, w, h, 6);
    Color::Hex(0x000000, 0.28).Use(cr);
    cairo_fill(cr);
    Shapes::RoundedRect(cr, -w / 2, -h / 2, w, h, 6);
    Shapes::FillVertical(cr, -h / 2, h / 2, Color::Hex(0xFFFFFF), Color::Hex(0xEEF1F4), true);
    kCardEdge.Use(cr);
    cairo_set_line_width(cr, 100.0 / px);  // one pixel at any size
    cairo_stroke(cr);
    ink.Use(cr);
    Shapes::Suit(cr, suit, 0, 4, 30);
    cairo_fill(cr);
    // Corner pips only where there are pixels enough to tell them from noise.
    if (px >= 48) {
        Shapes::Suit(cr, suit, -w / 2 + 9, -h / 2 + 10, 10);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

Surface Draw(int px) {
    Surface s(px, px);
    cairo_t* cr = s.Cr();
    cairo_scale(cr, px / 100.0, px / 100.0);
    // Small sizes fill the square: a margin would waste the few pixels there are.
    const double inset = px <= 24 ? 0 : 4;
    Shapes::RoundedRect(cr, inset, inset, 100 - 2 * inset, 100 - 2 * inset, 20);
    Shapes::FillVertical(cr, inset, 100 - inset, kFeltTop, kFeltBottom);
    DrawCard(cr, 39, 52, -14, 2, kRed, px);
    DrawCard(cr, 61, 50, 10, 1, kBlack, px);
    return s;
}

}  // namespace

bool AppIcon::WriteTheme(const std::string& dir, const std::string& name) {
    for (int px : kSizes) {
        const std::string size = std::to_string(px) + "x" + std::to_string(px);
        const std::filesystem::path folder = std::filesystem::path(dir) / "hicolor" / size / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string file = (folder / (name + ".png")).string();
        if (!PngWriter::Write(Draw(px), file, 9)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace artgen
