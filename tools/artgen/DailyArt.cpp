#include "DailyArt.h"

#include "Shapes.h"

#include <cmath>
#include <string>

namespace artgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A bar is filled by cutting its picture from the left, so the picture is drawn at the bar's own size:
// a stretched small pill would smear its rounded ends across the bar.
Sprite BarFill(const std::string& name, double w, double h, const Color& c, double scale) {
    Sprite s{name, std::make_unique<Surface>(static_cast<int>(w * scale), static_cast<int>(h * scale))};
    cairo_t* cr = s.image->Cr();
    cairo_scale(cr, scale, scale);
    Shapes::RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    Shapes::FillVertical(cr, 0, h, c.Lighter(0.25), c.Darker(0.12));
    Shapes::RoundedRect(cr, h / 4, 2, w - h / 2, h / 2 - 2, (h / 2 - 2) / 2);
    Shapes::FillVertical(cr, 2, h / 2, Color::Hex(0xFFFFFF, 0.45), Color::Hex(0xFFFFFF, 0.08));
    return s;
}

void CrownOutline(cairo_t* cr) {
    cairo_move_to(cr, 18, 118);
    const double points[][2] = {{10, 44}, {48, 78}, {80, 26}, {112, 78}, {150, 44}, {142, 118}};
    for (const auto& p : points) cairo_line_to(cr, p[0], p[1]);
    cairo_close_path(cr);
}

// The celebration's crown, drawn large (160 units) so it stays sharp when it pops over the calendar.
Sprite BigCrown(double scale) {
    constexpr double size = 160;
    Sprite s{"img_crown_big",
             std::make_unique<Surface>(static_cast<int>(size * scale), static_cast<int>(size * scale))};
    cairo_t* cr = s.image->Cr();
    cairo_scale(cr, scale, scale);
    // Five points over a band, gold with a darker rim, a jewel on each point.
    CrownOutline(cr);
    Shapes::FillVertical(cr, 26, 118, Color::Hex(0xFFE07A), Color::Hex(0xE9A400));
    CrownOutline(cr);
    cairo_set_line_width(cr, 4);
    Color::Hex(0xB87400).Use(cr);
    cairo_stroke(cr);
    Shapes::RoundedRect(cr, 14, 112, 132, 26, 8);
    Shapes::FillVertical(cr, 112, 138, Color::Hex(0xF6C343), Color::Hex(0xC98600));
    Shapes::RoundedRect(cr, 14, 112, 132, 26, 8);
    cairo_set_line_width(cr, 3);
    Color::Hex(0xB87400).Use(cr);
    cairo_stroke(cr);
    const double jewels[][3] = {{10, 44, 8}, {80, 26, 9}, {150, 44, 8}};
    for (const auto& j : jewels) {
        Shapes::Circle(cr, j[0], j[1], j[2]);
        Color::Hex(0xE8344A).Use(cr);
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        Shapes::Circle(cr, 50 + 30 * i, 125, 5);
        Color::Hex(i == 1 ? 0x2F8FE8 : 0x3DBE5A).Use(cr);
        cairo_fill(cr);
    }
    // A shine along the left of the band.
    cairo_arc(cr, 80, 150, 120, kPi * 1.32, kPi * 1.42);
    cairo_set_line_width(cr, 3);
    Color::Hex(0xFFFFFF, 0.5).Use(cr);
    cairo_stroke(cr);
    return s;
}

}  // namespace

void DailyArt::AddTo(AtlasPacker& atlas, double scale) {
    atlas.Add(BarFill("progress_fill_win", kWinFillWidth, kWinFillHeight, Color::Hex(0xFFC233), scale));
    atlas.Add(BarFill("progress_fill_month", kMonthFillWidth, kMonthFillHeight, Color::Hex(0x3DBE5A), scale));
    atlas.Add(BigCrown(scale));
}

}  // namespace artgen
