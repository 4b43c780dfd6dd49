/*
 * Draws a simulated ad network's pictures with cairo and hands them to the atlas packer as named
 * sprites. AddTo is the entry: it walks a small table of looks, turns each into a 600 x 960
 * picture through FullScreen, then adds the banner and the close button. Each of these drawing
 * functions makes its own surface, paints it back to front and moves it into the Sprite it
 * returns. The group set on a sprite decides which others may share its page.
 */
#include "AdSimArt.h"

#include "Shapes.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace artgen {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kInk = Color::Hex(0x1B1B2F);
// The overlay's backdrop colour: the creative is opaque on it, so drawing it blends nothing.
const Color kBackdrop = Color::Hex(0x0D0D14);

// The name does three jobs: it ends the sprite's name, it is the page group, and FullScreen
// compares it with "video" and "rvinterstitial" to choose the motif. Renaming a format touches all
// three.
struct Look {
    const char* name;   // sprite suffix: the format's name
    const char* title;  // what the creative says it is
    Color top, bottom;
};

// Centred on cx, shrunk until it fits `maxWidth`.
void CentredText(cairo_t* cr, const std::string& text, double cx, double baseline, double size, bool bold,
                 double maxWidth = 560) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_text_extents_t extents;
    // The size drops by 1 until the measured width fits, and stops at 8 even if the text is still
    // too wide. The last measurement stays in extents for the centring below.
    for (;; size -= 1) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &extents);
        if (extents.width <= maxWidth || size <= 8) break;
    }
    // The ink starts x_bearing to the right of the pen, so that is taken off too: with cx 300,
    // width 200 and bearing 3 the pen goes to 197 and the ink spans 200 to 400.
    cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, baseline);
    cairo_show_text(cr, text.c_str());
}

// A play symbol for the rewarded formats, a fanned hand of cards for the others.
void Motif(cairo_t* cr, double cx, double cy, double size, bool rewarded) {
    if (rewarded) {
        Shapes::Circle(cr, cx, cy, size);
        kWhite.Alpha(0.2).Use(cr);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, size * 0.08);
        kWhite.Use(cr);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - size * 0.35, cy - size * 0.5);
        cairo_line_to(cr, cx + size * 0.55, cy);
        cairo_line_to(cr, cx - size * 0.35, cy + size * 0.5);
        cairo_close_path(cr);
        cairo_fill(cr);
        return;
    }
    for (int i = -2; i <= 2; ++i) {
        cairo_save(cr);
        // All five cards turn about one point below the centre, from -0.44 to 0.44 radians. The
        // save and restore around each card keep the turns from adding up.
        cairo_translate(cr, cx, cy + size * 0.6);
        cairo_rotate(cr, i * 0.22);
        Shapes::RoundedRect(cr, -size * 0.38, -size * 1.35, size * 0.76, size * 1.1, size * 0.08);
        kWhite.Use(cr);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        kInk.Alpha(0.35).Use(cr);
        cairo_stroke(cr);
        (i % 2 == 0 ? Color::Hex(0xD32F2F) : kInk).Use(cr);
        Shapes::Suit(cr, (i + 2) % 4 + 1, 0, -size * 0.8, size * 0.22);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

Sprite FullScreen(const Look& look) {
    constexpr int w = 600, h = 960;
    auto image = std::make_unique<Surface>(w, h);
    cairo_t* cr = image->Cr();
    cairo_rectangle(cr, 0, 0, w, h);
    kBackdrop.Use(cr);
    cairo_fill(cr);
    Shapes::RoundedRect(cr, 0, 0, w, h, 36);
    // The last argument keeps the rounded path for the dashed stroke below; Banner leaves it out
    // and lays a new path instead.
    Shapes::FillVertical(cr, 0, h, look.top, look.bottom, true);
    cairo_set_line_width(cr, 10);
    kWhite.Alpha(0.85).Use(cr);
    // A dashed frame: nobody takes this for a real advertiser's picture.
    const double dash[] = {28, 16};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // Dashes stay set on the context, and Motif strokes its outlines on it next.
    cairo_set_dash(cr, nullptr, 0, 0);

    kWhite.Use(cr);
    CentredText(cr, "TEST AD", w / 2.0, 170, 104, true);
    CentredText(cr, look.title, w / 2.0, 250, 44, false);
    const bool rewarded = std::string(look.name) == "video" || std::string(look.name) == "rvinterstitial";
    Motif(cr, w / 2.0, 520, 150, rewarded);
    kWhite.Use(cr);
    CentredText(cr, "Simulated ad network", w / 2.0, 820, 34, false);
    CentredText(cr, "No real advertiser", w / 2.0, 870, 28, false);
    // Each on a page of its own, loaded the first time that format shows.
    return {.name = std::string("adsim_") + look.name, .image = std::move(image), .group = look.name};
}

Sprite Banner() {
    constexpr int w = 640, h = 100;
    auto image = std::make_unique<Surface>(w, h);
    cairo_t* cr = image->Cr();
    cairo_rectangle(cr, 0, 0, w, h);
    Shapes::FillVertical(cr, 0, h, Color::Hex(0x3949AB), Color::Hex(0x1A237E));
    cairo_rectangle(cr, 3, 3, w - 6, h - 6);
    cairo_set_line_width(cr, 4);
    const double dash[] = {14, 8};
    cairo_set_dash(cr, dash, 2, 0);
    kWhite.Alpha(0.8).Use(cr);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    kWhite.Use(cr);
    // The escapes are the UTF-8 bytes of a middle dot. The space after them matters: a hex digit
    // there would be read as part of the escape.
    CentredText(cr, "TEST AD  \xC2\xB7  Banner  \xC2\xB7  Simulated ad network", w / 2.0, 62, 30, true,
                w - 40);
    return {.name = "adsim_banner", .image = std::move(image), .group = "adsim_small"};
}

Sprite CloseButton() {
    constexpr int s = 88;
    auto image = std::make_unique<Surface>(s, s);
    cairo_t* cr = image->Cr();
    Shapes::Circle(cr, s / 2.0, s / 2.0, s / 2.0 - 3);
    kInk.Alpha(0.85).Use(cr);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    kWhite.Use(cr);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 28, 28);
    cairo_line_to(cr, 60, 60);
    cairo_move_to(cr, 60, 28);
    cairo_line_to(cr, 28, 60);
    cairo_stroke(cr);
    return {.name = "adsim_close", .image = std::move(image), .group = "adsim_small"};
}

}  // namespace

void AdSimArt::AddTo(AtlasPacker& atlas) {
    const Look looks[] = {
        {"interstitial", "Interstitial", Color::Hex(0x7B1FA2), Color::Hex(0x311B92)},
        {"video", "Rewarded video", Color::Hex(0x00897B), Color::Hex(0x004D40)},
        {"rvinterstitial", "Rewarded interstitial", Color::Hex(0xF57C00), Color::Hex(0xBF360C)},
        {"appopen", "App open", Color::Hex(0x1E88E5), Color::Hex(0x0D47A1)},
    };
    for (const Look& look : looks) atlas.Add(FullScreen(look));
    // The banner and the close button name the same group, so they are packed together, apart from
    // the full-screen pictures.
    atlas.Add(Banner());
    atlas.Add(CloseButton());
}

}  // namespace artgen
