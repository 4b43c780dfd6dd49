/*
 * Draws the stretchable pieces of the interface with cairo and hands them to the atlas as named
 * sprites. AddTo calls one builder per shape; a builder makes a surface, scales its context so
 * that drawing runs in units, paints from back to front and returns the sprite by value. Borders
 * are the exception to units: they travel with the sprite as whole pixels. The builders share no
 * state, so a new colour variant needs just another call in AddTo.
 */
#include "PanelArt.h"

#include "Shapes.h"

#include <string>

namespace artgen {
namespace {

struct Box {
    std::string name;
    double w, h, radius;  // units
    int border;           // units, every side
};

Sprite Start(const Box& b, double scale) {
    Sprite s{b.name, std::make_unique<Surface>(static_cast<int>(b.w * scale), static_cast<int>(b.h * scale))};
    cairo_scale(s.image->Cr(), scale, scale);
    const int px = static_cast<int>(b.border * scale);
    s.border = {px, px, px, px};
    return s;
}

// A raised button: body gradient over a darker lip, with a gloss on the upper half.
Sprite Button(const std::string& name, const Color& c, double scale) {
    Sprite s = Start({name, 48, 48, 14, 18}, scale);
    cairo_t* cr = s.image->Cr();
    // The lip spans y 3 to 47 and the body 1 to 43, so 4 units of the darker colour stay visible
    // below. The lip must be painted first or it would cover the body.
    Shapes::RoundedRect(cr, 1, 3, 46, 44, 14);
    c.Darker(0.35).Use(cr);
    cairo_fill(cr);
    Shapes::RoundedRect(cr, 1, 1, 46, 42, 14);
    Shapes::FillVertical(cr, 1, 43, c.Lighter(0.22), c.Darker(0.05));
    // RoundedRect limits the radius to half the height, so the 10 asked for becomes 8 here.
    Shapes::RoundedRect(cr, 4, 3, 40, 16, 10);
    Shapes::FillVertical(cr, 3, 19, Color::Hex(0xFFFFFF, 0.35), Color::Hex(0xFFFFFF, 0.05));
    return s;
}

Sprite Panel(const std::string& name, const Color& top, const Color& bottom, double radius, double scale,
             bool outline) {
    // The shape sits 1 unit in, so a curve ends at radius + 1 and a border of radius + 4 holds it
    // with 3 units to spare. The radius can't grow much past 26, where two borders of 30 leave
    // just 4 of the 64 units to stretch.
    Sprite s = Start({name, 64, 64, radius, static_cast<int>(radius + 4)}, scale);
    cairo_t* cr = s.image->Cr();
    Shapes::RoundedRect(cr, 1, 1, 62, 62, radius);
    // An outline needs the path again for its stroke, so the fill must then keep it.
    Shapes::FillVertical(cr, 1, 63, top, bottom, outline);
    if (outline) {
        cairo_set_line_width(cr, 1.5);
        Color::Hex(0x000000, 0.12).Use(cr);
        cairo_stroke(cr);
    }
    return s;
}

Sprite Pill(const std::string& name, const Color& c, double scale, bool inset) {
    Sprite s = Start({name, 32, 16, 8, 7}, scale);
    cairo_t* cr = s.image->Cr();
    Shapes::RoundedRect(cr, 0.5, 0.5, 31, 15, 7.5);
    // The inset rim is stroked along the path just filled, hence the preserving fill. The gradient
    // branch has no rim and lets FillVertical use the path up.
    if (inset) {
        c.Use(cr);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        Color::Hex(0x000000, 0.25).Use(cr);
        cairo_stroke(cr);
    } else {
        Shapes::FillVertical(cr, 0, 16, c.Lighter(0.25), c.Darker(0.1));
    }
    return s;
}

// The loading bar's fill, drawn at the size it shows (472 x 20 units inside the 480 x 28 track): the
// bar is filled by cutting this picture from the left, so a stretched small pill would smear its
// rounded ends across the bar.
Sprite LoadingFill(const std::string& name, const Color& c, double scale) {
    constexpr double w = 472, h = 20;
    Sprite s{name, std::make_unique<Surface>(static_cast<int>(w * scale), static_cast<int>(h * scale))};
    cairo_t* cr = s.image->Cr();
    cairo_scale(cr, scale, scale);
    // A radius of 9.5 on a height of 19 makes both ends full half circles.
    Shapes::RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    Shapes::FillVertical(cr, 0, h, c.Lighter(0.25), c.Darker(0.12));
    // A gloss along the upper half.
    Shapes::RoundedRect(cr, h / 4, 2, w - h / 2, h / 2 - 2, (h / 2 - 2) / 2);
    Shapes::FillVertical(cr, 2, h / 2, Color::Hex(0xFFFFFF, 0.45), Color::Hex(0xFFFFFF, 0.08));
    return s;
}

Sprite Cell(const std::string& name, const Color& fill, const Color& line, double scale) {
    Sprite s = Start({name, 40, 40, 8, 12}, scale);
    cairo_t* cr = s.image->Cr();
    // The 2 unit line is centred on this path, so its outer edge lies at 0.5 and isn't cut off by
    // the image edge.
    Shapes::RoundedRect(cr, 1.5, 1.5, 37, 37, 8);
    fill.Use(cr);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    line.Use(cr);
    cairo_stroke(cr);
    return s;
}

Sprite Toggle(const std::string& name, const Color& track, double scale) {
    Sprite s{name, std::make_unique<Surface>(static_cast<int>(52 * scale), static_cast<int>(30 * scale))};
    cairo_t* cr = s.image->Cr();
    cairo_scale(cr, scale, scale);
    Shapes::RoundedRect(cr, 1, 1, 50, 28, 14);
    track.Use(cr);
    cairo_fill(cr);
    const double x = track.g > 0.5 ? 37 : 15;  // knob right when on (green), left when off
    Shapes::Circle(cr, x, 15.5, 11.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_fill(cr);
    Shapes::Circle(cr, x, 15, 11);
    Color::Hex(0xFFFFFF).Use(cr);
    cairo_fill(cr);
    return s;
}

Sprite Bar(const std::string& name, bool top, double scale) {
    // Full-width bars stretch sideways only.
    Sprite s{name, std::make_unique<Surface>(static_cast<int>(16 * scale), static_cast<int>(64 * scale))};
    cairo_t* cr = s.image->Cr();
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, 16, 64);
    // The fade runs from black at 0.45 to nothing for the top bar, and from nothing to black at
    // 0.5 for the other.
    Shapes::FillVertical(cr, 0, 64, Color::Hex(0x000000, top ? 0.45 : 0.0),
                         Color::Hex(0x000000, top ? 0.0 : 0.5));
    const int b = static_cast<int>(4 * scale);
    s.border = {b, b, 0, 0};
    return s;
}

}  // namespace

void PanelArt::AddTo(AtlasPacker& atlas, double scale) {
    atlas.Add(Button("btn_green", Color::Hex(0x3DBE5A), scale));
    atlas.Add(Button("btn_blue", Color::Hex(0x2F8FE8), scale));
    atlas.Add(Button("btn_orange", Color::Hex(0xF59A23), scale));
    atlas.Add(Button("btn_red", Color::Hex(0xE5484D), scale));
    atlas.Add(Button("btn_gray", Color::Hex(0x9AA3AE), scale));
    atlas.Add(Button("btn_purple", Color::Hex(0x8E5BE0), scale));
    atlas.Add(Panel("panel_dialog", Color::Hex(0xFFFFFF), Color::Hex(0xF1F3F6), 16, scale, true));
    atlas.Add(Panel("panel_header", Color::Hex(0x3A7BD5), Color::Hex(0x2858A8), 16, scale, false));
    atlas.Add(Panel("panel_item", Color::Hex(0xF6F7F9), Color::Hex(0xE6E9EE), 10, scale, true));
    atlas.Add(Panel("panel_dark", Color::Hex(0x000000, 0.55), Color::Hex(0x000000, 0.65), 12, scale, false));
    atlas.Add(Panel("panel_round", Color::Hex(0xFFFFFF, 0.22), Color::Hex(0xFFFFFF, 0.12), 26, scale, false));
    atlas.Add(Bar("bar_top", true, scale));
    atlas.Add(Bar("bar_bottom", false, scale));
    atlas.Add(Pill("progress_bg", Color::Hex(0x2B3340, 0.55), scale, true));
    atlas.Add(Pill("progress_fill", Color::Hex(0xFFC233), scale, false));
    atlas.Add(LoadingFill("loading_fill", Color::Hex(0xFFC233), scale));
    atlas.Add(Pill("badge_new", Color::Hex(0xE8344A), scale, false));
    atlas.Add(Toggle("toggle_on", Color::Hex(0x3DBE5A), scale));
    atlas.Add(Toggle("toggle_off", Color::Hex(0xB4BBC4), scale));
    atlas.Add(Cell("daily_cell_open", Color::Hex(0xFFFFFF), Color::Hex(0xD5DAE1), scale));
    atlas.Add(Cell("daily_cell_lock", Color::Hex(0xE4E7EB), Color::Hex(0xE4E7EB), scale));
    atlas.Add(Cell("daily_cell_finish", Color::Hex(0xFFE9A8), Color::Hex(0xF2B705), scale));
    // The fill has alpha 0, so just the blue line shows and what lies beneath stays visible.
    atlas.Add(Cell("frame_select", Color::Hex(0xFFFFFF, 0), Color::Hex(0x2F8FE8), scale));
    atlas.Add(Cell("checkbox_off", Color::Hex(0xFFFFFF), Color::Hex(0xB4BBC4), scale));
    atlas.Add(Cell("checkbox_on", Color::Hex(0x3DBE5A), Color::Hex(0x2E9A48), scale));
    // A plain white square: masks, dimmers, flat fills.
    Sprite white{"white", std::make_unique<Surface>(8, 8)};
    // This context isn't scaled: the image is 8 x 8 pixels at any scale, so its borders are plain
    // pixels too.
    cairo_set_source_rgb(white.image->Cr(), 1, 1, 1);
    cairo_paint(white.image->Cr());
    white.border = {2, 2, 2, 2};
    atlas.Add(std::move(white));
}

}  // namespace artgen
