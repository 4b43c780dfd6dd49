/*
 * Builds the pieces from which card faces are put together and hands them to an atlas: ranks, suit
 * signs, court pictures, and stretchable faces, frames, shadow and slot. AddTo is the entry that
 * names and sizes them; the other methods each draw one sprite on a fresh surface and return it.
 * Sizes are given in card units and rounded to whole pixels by U. Sprites that stretch carry a
 * border which keeps their rounded corners out of the stretched middle.
 */
#include "CardArt.h"

#include "CourtArt.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace artgen {
namespace {

// Adding a half and cutting off rounds to the nearest pixel, which holds for sizes that are not
// negative. Sums of rounded parts can differ from the rounded sum.
constexpr int U(double units) {
    return static_cast<int>(units * CardArt::kScale + 0.5);
}

const Color kWhite{1, 1, 1, 1};
const Color kShade = Color::Hex(0xE4E4E4);

Sprite Make(const std::string& name, int w, int h) {
    return {name, std::make_unique<Surface>(w, h)};
}

}  // namespace

std::string CardArt::RankText(int rank) {
    switch (rank) {
        case 1:
            return "A";
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        default:
            return std::to_string(rank);
    }
}

// Sets the text by measuring ink instead of using the font's own spacing, then fills it with a
// light vertical gradient. When not centred, the ink starts 2% of the width from the left.
Sprite CardArt::Rank(const std::string& name, int rank, int w, int h, bool centred) {
    Sprite s = Make(name, w, h);
    cairo_t* cr = s.image->Cr();
    const std::string text = RankText(rank);
    // "10" is the only two-glyph rank; the condensed face keeps it as tall as the others.
    cairo_select_font_face(cr, rank == 10 ? "DejaVu Sans Condensed" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    double size = h;
    cairo_text_extents_t ext;
    // The letter K is measured and not the rank itself, so all ranks get one font size. Repeating
    // the step corrects for glyph heights that do not grow exactly in line with the font size.
    for (int i = 0; i < 3; ++i) {  // fit the ink box: cap height ~ 88% of h
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, "K", &ext);
        size *= (h * 0.88) / ext.height;
    }
    // The loop ends by computing a size it has not yet applied.
    cairo_set_font_size(cr, size);
    // Glyph by glyph, ink to ink, with a tight gap: a "10" set this way needs far less narrowing
    // than one set with the font's own spacing.
    const double gap = size * 0.05;
    double inkWidth = 0, top = 0, bottom = 0;
    std::vector<cairo_text_extents_t> glyphs;
    // Taking single bytes as glyphs works because rank texts are plain ASCII.
    for (char c : text) {
        const char one[2] = {c, 0};
        cairo_text_extents(cr, one, &ext);
        inkWidth += (glyphs.empty() ? 0 : gap) + ext.width;
        // Heights are relative to the baseline, with negative values above it. Starting from 0
        // keeps the baseline inside the range, and a glyph that dips below it lowers the bottom.
        top = std::min(top, ext.y_bearing);
        bottom = std::max(bottom, ext.y_bearing + ext.height);
        glyphs.push_back(ext);
    }
    // Every rank keeps the same height; one too wide for the box is narrowed instead of shrunk, so
    // a "10" reads as boldly as a "9" beside it.
    const double room = w * 0.96;
    const double squeeze = inkWidth > room ? room / inkWidth : 1.0;
    const double left = centred ? (w - inkWidth * squeeze) / 2 : w * 0.02;
    // Centres the ink vertically. With h = 24, top = -21 and bottom = 0 the baseline is 22.5, so
    // the ink runs from 1.5 to 22.5.
    const double baseline = (h - (bottom - top)) / 2 - top;
    cairo_save(cr);
    cairo_translate(cr, left, 0);
    cairo_scale(cr, squeeze, 1);
    double x = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const char one[2] = {text[i], 0};
        // Subtracting the bearing puts the glyph's ink, not its origin, at x.
        cairo_move_to(cr, x - glyphs[i].x_bearing, baseline);
        cairo_text_path(cr, one);
        x += glyphs[i].width + gap;
    }
    // Restoring drops the squeeze but keeps the path, which cairo does not store with the saved
    // state.
    cairo_restore(cr);
    Shapes::FillVertical(cr, baseline + top, baseline + bottom, kWhite, kShade);
    return s;
}

Sprite CardArt::SuitSign(const std::string& name, int suit, int px) {
    Sprite s = Make(name, px, px);
    cairo_t* cr = s.image->Cr();
    Shapes::Suit(cr, suit, px / 2.0, px / 2.0, px * 0.96);
    Shapes::FillVertical(cr, 0, px, kWhite, kShade);
    return s;
}

Sprite CardArt::Face() {
    // Nine-slice: corners of 6 units, the middle stretches.
    const int size = U(16), corner = U(6);
    Sprite s = Make("card_face", size, size);
    cairo_t* cr = s.image->Cr();
    Shapes::RoundedRect(cr, 0, 0, size, size, corner);
    Color::Hex(0xFDFDFB).Use(cr);
    cairo_fill(cr);
    // A hairline inside the edge keeps white cards apart on light tables.
    cairo_set_line_width(cr, U(0.5));
    Color::Hex(0xB9BCC4).Use(cr);
    Shapes::RoundedRect(cr, U(0.25), U(0.25), size - U(0.5), size - U(0.5), corner - U(0.25));
    cairo_stroke(cr);
    // Two pixels beyond the corner keep the end of the curve out of the stretched part. What is
    // left to stretch is 16 units less two corners and 4 pixels, so the scale must be large enough
    // to leave something.
    s.border = {corner + 2, corner + 2, corner + 2, corner + 2};
    return s;
}

Sprite CardArt::Frame(const std::string& name, const Color& color, double width) {
    const int size = U(16), corner = U(6);
    Sprite s = Make(name, size, size);
    cairo_t* cr = s.image->Cr();
    // Moving the path in by half the stroke puts the stroke's outer side on the sprite's edge, and
    // the smaller radius keeps the outer curve at the full corner size.
    const double half = U(width) / 2.0;
    Shapes::RoundedRect(cr, half, half, size - 2 * half, size - 2 * half, corner - half);
    cairo_set_line_width(cr, U(width));
    color.Use(cr);
    cairo_stroke(cr);
    s.border = {corner + 2, corner + 2, corner + 2, corner + 2};
    return s;
}

Sprite CardArt::Shadow() {
    // The margin gives the blur room to fade out instead of being cut at the edge, and it has to
    // be counted in the border as well.
    const int margin = U(4), inner = U(16), corner = U(6);
    const int size = inner + 2 * margin;
    Sprite s = Make("card_shadow", size, size);
    Shapes::RoundedRect(s.image->Cr(), margin, margin, inner, inner, corner);
    cairo_set_source_rgba(s.image->Cr(), 0, 0, 0, 0.42);
    cairo_fill(s.image->Cr());
    Shapes::Blur(*s.image, U(1.3));
    const int b = margin + corner + 2;
    s.border = {b, b, b, b};
    return s;
}

Sprite CardArt::Slot() {
    const int size = U(16), corner = U(6);
    Sprite s = Make("card_slot", size, size);
    cairo_t* cr = s.image->Cr();
    Shapes::RoundedRect(cr, U(0.6), U(0.6), size - U(1.2), size - U(1.2), corner - U(0.6));
    cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
    // The path is kept for the outline, whose inner half then lies over the dark fill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, U(1.2));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_stroke(cr);
    s.border = {corner + 2, corner + 2, corner + 2, corner + 2};
    return s;
}

Sprite CardArt::SlotMark(const std::string& name, bool recycle) {
    const int px = U(44);
    Sprite s = Make(name, px, px);
    cairo_t* cr = s.image->Cr();
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    if (!recycle) {  // the foundation's "A"
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, px * 0.8);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "A", &e);
        // Centres the ink by taking off the bearings; the glyph's origin alone would leave it off
        // centre.
        cairo_move_to(cr, (px - e.width) / 2 - e.x_bearing, (px - e.height) / 2 - e.y_bearing);
        cairo_show_text(cr, "A");
        return s;
    }
    // Circular arrow: the stock turns over.
    const double c = px / 2.0, r = px * 0.32, pi = std::numbers::pi;
    cairo_set_line_width(cr, px * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles grow clockwise here because y points down. The arc covers 1.8 pi, or 324 degrees,
    // leaving a gap of 36, and the arrowhead below is placed at its starting point.
    cairo_arc(cr, c, c, r, -pi * 0.35, pi * 1.45);
    cairo_stroke(cr);
    const double a = -pi * 0.35;
    const double tx = c + r * std::cos(a), ty = c + r * std::sin(a);
    cairo_move_to(cr, tx + px * 0.16, ty - px * 0.02);
    cairo_line_to(cr, tx - px * 0.04, ty - px * 0.16);
    cairo_line_to(cr, tx - px * 0.02, ty + px * 0.12);
    cairo_close_path(cr);
    cairo_fill(cr);
    return s;
}

// Adds 41 sprites: 13 ranks shared by the suits, five for each of the four suits, and eight for
// faces, frames, shadow and slots. The names are the keys of the frame table, so changing one
// breaks lookups by the old name.
void CardArt::AddTo(AtlasPacker& atlas) {
    for (int rank = 1; rank <= 13; ++rank)
        atlas.Add(Rank("card_num_s1_" + std::to_string(rank), rank, U(24), U(24), true));
    for (int suit = 1; suit <= 4; ++suit) {
        const std::string base = "card_color_s1_" + std::to_string(suit);
        atlas.Add(SuitSign(base + "_small", suit, U(16)));
        atlas.Add(SuitSign(base + "_big", suit, U(54)));
        for (int rank = 11; rank <= 13; ++rank) {
            const std::string name = "card_color_s2_" + std::to_string(suit) + "_" + std::to_string(rank);
            Sprite court = Make(name, U(80), U(90));
            CourtArt::Draw(court.image->Cr(), suit, rank, kScale);
            // A sprite owns its surface through a unique pointer, so it has to be moved, and only
            // once the drawing is done.
            atlas.Add(std::move(court));
        }
    }
    atlas.Add(Face());
    atlas.Add(Frame("card_frame", Color::Hex(0x9AA0AA), 0.6));
    atlas.Add(Frame("card_hint", Color::Hex(0xFFD23C), 1.6));
    atlas.Add(Frame("card_select", Color::Hex(0x3CB4FF), 1.6));
    atlas.Add(Shadow());
    atlas.Add(Slot());
    atlas.Add(SlotMark("card_slot_foundation", false));
    atlas.Add(SlotMark("card_slot_stock", true));
}

}  // namespace artgen
