/*
 * Draws one card back in layers: a white rim, the theme's pattern, an inner frame line, a light
 * over the top half and a hairline at the edge, in that order because later layers lie over
 * earlier ones. Make turns card units into pixels and gives Pattern a clipped, shifted context;
 * Pattern picks the design from the theme and works in the same units from its own origin. Several
 * designs gather many shapes into one path and paint it once, so overlaps do not build up a
 * stronger tint. Shapes also run past the area to leave no bare edges, and the caller's clip trims
 * them.
 */
#include "BackArt.h"

#include "Shapes.h"

#include <cmath>
#include <numbers>
#include <string>

namespace artgen {
namespace {

constexpr double kPi = std::numbers::pi;

// Adds one closed hexagon to the current path and leaves the painting to the caller, so a whole
// grid can share one fill. The first corner sits at 30 degrees, which gives points at top and
// bottom and upright sides left and right; the row and column spacing of the honeycomb depends on
// that.
void Hexagon(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 6; ++i) {
        const double a = kPi / 6 + i * kPi / 3;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

}  // namespace

// The caller must set a clip, since designs overrun w x h and Emblem paints the whole clip area.
// Source, line width, caps and joins are left changed, so callers with more to draw should save
// the state first.
void BackArt::Pattern(cairo_t* cr, const ThemeStyle& st, double w, double h, double u) {
    const Color base = st.base, acc = st.accent, dark = st.base.Darker(0.3), light = st.base.Lighter(0.18);
    // Base with a soft diagonal sheen.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    light.AddStop(g, 0);
    base.AddStop(g, 0.5);
    dark.AddStop(g, 1);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    const double cx = w / 2, cy = h / 2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    switch (st.pattern) {
        case BackPattern::Diamonds: {
            const double dw = 12 * u, dh = 16 * u;
            // Rows are half a diamond apart and odd rows move half a diamond sideways, so the
            // shapes interlock: at 12 x 16 units, row 1 sits 8 down and 6 across. Row -1 also
            // counts as odd, because -1 % 2 is -1 and not zero.
            for (int j = -1; j * dh / 2 < h + dh; ++j)
                for (int i = -1; i * dw < w + dw; ++i) {
                    const double x = i * dw + (j % 2 ? dw / 2 : 0), y = j * dh / 2;
                    cairo_move_to(cr, x, y - dh / 2);
                    cairo_line_to(cr, x + dw / 2, y);
                    cairo_line_to(cr, x, y + dh / 2);
                    cairo_line_to(cr, x - dw / 2, y);
                    cairo_close_path(cr);
                    ((i + j) % 2 ? dark : base.Lighter(0.08)).Alpha(0.9).Use(cr);
                    cairo_fill(cr);
                }
            acc.Alpha(0.55).Use(cr);
            cairo_set_line_width(cr, 0.6 * u);
            // These lines have the slope of the diamond sides, 12 across for 16 down. Starting at
            // -h and ending at w + h lets lines that lean either way still cross the bottom
            // corners.
            for (double d = -h; d < w + h; d += dw) {
                cairo_move_to(cr, d, 0);
                cairo_line_to(cr, d + h * dw / dh, h);
                cairo_move_to(cr, d, 0);
                cairo_line_to(cr, d - h * dw / dh, h);
            }
            cairo_stroke(cr);
            break;
        }
        case BackPattern::Stripes:
            // Each stripe moves right by h on its way down, so the first must start h to the left;
            // starting at 0 would leave the lower left triangle empty.
            for (double d = -h; d < w + h; d += 9 * u) {
                cairo_move_to(cr, d, 0);
                cairo_line_to(cr, d + h, h);
            }
            cairo_set_line_width(cr, 3.2 * u);
            acc.Alpha(0.35).Use(cr);
            cairo_stroke(cr);
            break;
        case BackPattern::Waves:
            for (double y = -6 * u; y < h + 6 * u; y += 7 * u) {
                for (double x = 0; x <= w; x += u) {
                    const double yy = y + 2.2 * u * std::sin(x / (7 * u) * 2 * kPi);
                    // x starts at exactly 0, so the comparison is reliable. The move opens a new
                    // subpath for each wave; a line here would join it to the end of the wave
                    // above.
                    if (x == 0) {
                        cairo_move_to(cr, x, yy);
                    } else {
                        cairo_line_to(cr, x, yy);
                    }
                }
            }
            cairo_set_line_width(cr, 1.8 * u);
            acc.Alpha(0.5).Use(cr);
            cairo_stroke(cr);
            break;
        case BackPattern::Dots:
            acc.Alpha(0.75).Use(cr);
            for (int j = 0; j * 8 * u < h + 8 * u; ++j)
                for (int i = 0; i * 8 * u < w + 8 * u; ++i)
                    Shapes::Circle(cr, i * 8 * u + (j % 2) * 4 * u, j * 7 * u, 1.9 * u);
            cairo_fill(cr);
            break;
        case BackPattern::Lattice:
            for (double d = -h; d < w + h; d += 10 * u) {
                cairo_move_to(cr, d, 0);
                cairo_line_to(cr, d + h, h);
                cairo_move_to(cr, d, 0);
                cairo_line_to(cr, d - h, h);
            }
            cairo_set_line_width(cr, 2.6 * u);
            dark.Use(cr);
            // The path is kept for a second, narrower stroke on top. The dark one is 2.6 units
            // wide and the accent 1.2, which leaves a dark edge of 0.7 on both sides of each
            // strip.
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 1.2 * u);
            acc.Use(cr);
            cairo_stroke(cr);
            acc.Use(cr);
            for (double y = 0; y < h + 10 * u; y += 10 * u)
                for (double x = std::fmod(y, 20 * u) > 1 ? 5 * u : -5 * u; x < w + 10 * u; x += 10 * u)
                    Shapes::Circle(cr, x + 5 * u, y, 0.9 * u);
            cairo_fill(cr);
            break;
        case BackPattern::Rings:
            for (double r = 3 * u; r < h; r += 5 * u) Shapes::Circle(cr, cx, cy, r);
            cairo_set_line_width(cr, 1.6 * u);
            acc.Alpha(0.45).Use(cr);
            cairo_stroke(cr);
            // The disc hides the two innermost rings: the second has radius 8 and half a line
            // width of 0.8, so it ends at 8.8, just inside 9.
            Shapes::Circle(cr, cx, cy, 9 * u);
            acc.Use(cr);
            cairo_fill(cr);
            break;
        case BackPattern::Checker: {
            const double s = 8 * u;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, kPi / 4);
            // The grid is centred and turned by 45 degrees, so it needs spare squares to reach the
            // corners; 20 squares of 8 units give 160 units each way. Testing the remainder
            // against 0 also works for negative sums, where an odd one gives -1.
            for (int j = -20; j < 20; ++j)
                for (int i = -20; i < 20; ++i)
                    if ((i + j) % 2 == 0) cairo_rectangle(cr, i * s, j * s, s, s);
            acc.Alpha(0.3).Use(cr);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        case BackPattern::Chevron:
            for (double y = -10 * u; y < h + 10 * u; y += 9 * u) {
                for (double x = 0; x <= w + 6 * u; x += 6 * u) {
                    const double yy = y + ((static_cast<int>(x / (6 * u)) % 2) ? 4 * u : 0);
                    if (x == 0) {
                        cairo_move_to(cr, x, yy);
                    } else {
                        cairo_line_to(cr, x, yy);
                    }
                }
            }
            cairo_set_line_width(cr, 2.6 * u);
            acc.Alpha(0.6).Use(cr);
            cairo_stroke(cr);
            break;
        case BackPattern::Honeycomb: {
            // Hexagons with upright sides tile when columns are r times the root of 3 apart and
            // rows 1.5 r, with odd rows moved half a column. For r = 5.5 that is about 9.53 and
            // 8.25 units. Drawing them at 92% leaves narrow gaps for the outline.
            const double r = 5.5 * u, dx = r * std::sqrt(3.0), dy = r * 1.5;
            for (int j = -1; j * dy < h + dy; ++j)
                for (int i = -1; i * dx < w + dx; ++i)
                    Hexagon(cr, i * dx + (j % 2 ? dx / 2 : 0), j * dy, r * 0.92);
            acc.Alpha(0.22).Use(cr);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.9 * u);
            acc.Alpha(0.8).Use(cr);
            cairo_stroke(cr);
            break;
        }
        case BackPattern::Scales: {
            const double r = 6 * u;
            // Row order matters, because each row covers the foot of the one above. Rows are 4.8
            // units apart but the half discs are 6 deep, so row 1 starts at 4.8 and hides the last
            // 1.2 units of row 0.
            for (int j = 0; j * r * 0.8 < h + 2 * r; ++j)
                for (int i = -1; i * 2 * r < w + 2 * r; ++i) {
                    const double x = i * 2 * r + (j % 2 ? r : 0), y = j * r * 0.8;
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, y, r, 0, kPi);
                    cairo_close_path(cr);
                    (j % 2 ? base.Lighter(0.1) : dark.Lighter(0.05)).Use(cr);
                    cairo_fill_preserve(cr);
                    acc.Alpha(0.7).Use(cr);
                    cairo_set_line_width(cr, 0.8 * u);
                    cairo_stroke(cr);
                }
            break;
        }
        case BackPattern::Sunburst:
            for (int i = 0; i < 36; ++i) {
                // Rays start every 10 degrees and are 5 wide, so ray and gap are equal. The arc
                // begins with a line from the current point, here the centre, which makes a wedge.
                const double a0 = i * kPi / 18, a1 = a0 + kPi / 36;
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, h, a0, a1);
                cairo_close_path(cr);
            }
            acc.Alpha(0.28).Use(cr);
            cairo_fill(cr);
            Shapes::Star(cr, cx, cy, 14 * u, 6 * u, 8);
            acc.Use(cr);
            cairo_fill(cr);
            Shapes::Circle(cr, cx, cy, 4 * u);
            base.Use(cr);
            cairo_fill(cr);
            break;
        case BackPattern::Plaid:
            // Both directions go into one path and one fill, so crossings get the same 0.35 tint
            // as the bands. Two separate fills would make the crossings stronger.
            for (double x = 0; x < w; x += 16 * u) cairo_rectangle(cr, x, 0, 6 * u, h);
            for (double y = 0; y < h; y += 16 * u) cairo_rectangle(cr, 0, y, w, 6 * u);
            acc.Alpha(0.35).Use(cr);
            cairo_fill(cr);
            for (double x = 10 * u; x < w; x += 16 * u) cairo_rectangle(cr, x, 0, 1 * u, h);
            for (double y = 10 * u; y < h; y += 16 * u) cairo_rectangle(cr, 0, y, w, 1 * u);
            Color::Hex(0xFFFFFF, 0.45).Use(cr);
            cairo_fill(cr);
            break;
        case BackPattern::Rosette: {
            acc.Alpha(0.25).Use(cr);
            for (double y = 0; y < h + 6 * u; y += 12 * u)
                for (double x = 0; x < w + 6 * u; x += 12 * u) Shapes::Star(cr, x, y, 3 * u, 1.2 * u, 4);
            cairo_fill(cr);
            // The outer ring of 12 long petals comes first and the inner ring of 8 short ones is
            // laid over it, turned by 22.5 degrees.
            for (int ring = 0; ring < 2; ++ring) {
                const int petals = ring ? 8 : 12;
                const double len = ring ? 12 * u : 22 * u;
                for (int i = 0; i < petals; ++i) {
                    cairo_save(cr);
                    cairo_translate(cr, cx, cy);
                    cairo_rotate(cr, i * 2 * kPi / petals + ring * kPi / 8);
                    // A unit circle centred at 1 spans 0 to 2, so this scale makes a petal from
                    // the centre out to len. An outer petal is 22 units long and 8 across at its
                    // widest.
                    cairo_scale(cr, len / 2, len / 5.5);
                    Shapes::Circle(cr, 1, 0, 1);
                    // The finished path survives the restore, but the scale does not. Stroking
                    // before this point would stretch the pen and give an outline of uneven width.
                    cairo_restore(cr);
                    (ring ? acc : acc.Alpha(0.7)).Use(cr);
                    cairo_fill_preserve(cr);
                    dark.Use(cr);
                    cairo_set_line_width(cr, 0.6 * u);
                    cairo_stroke(cr);
                }
            }
            Shapes::Circle(cr, cx, cy, 3.5 * u);
            dark.Use(cr);
            cairo_fill(cr);
            break;
        }
        case BackPattern::Stars: {
            // A small generator with a fixed seed, so a given size and theme get the same sky on
            // each run. Adding or dropping a draw in the loop moves the stars that follow.
            unsigned seed = 7;
            auto rnd = [&seed] {
                // Unsigned arithmetic wraps by definition, which this step relies on. The result
                // comes from bits 8 to 23, as the lowest bits of such a generator repeat quickly.
                seed = seed * 1103515245u + 12345u;
                return ((seed >> 8) & 0xFFFF) / 65535.0;
            };
            for (int i = 0; i < 60; ++i) {
                const double x = rnd() * w, y = rnd() * h, s = (0.8 + rnd() * 1.6) * u;
                Shapes::Star(cr, x, y, s, s * 0.45);
                acc.Alpha(0.4 + rnd() * 0.5).Use(cr);
                cairo_fill(cr);
            }
            Shapes::Star(cr, cx, cy, 16 * u, 7 * u);
            acc.Use(cr);
            cairo_fill(cr);
            break;
        }
        case BackPattern::Emblem: {
            cairo_pattern_t* rg = cairo_pattern_create_radial(cx, cy, 0, cx, cy, h * 0.6);
            acc.Alpha(0.35).AddStop(rg, 0);
            acc.Alpha(0).AddStop(rg, 1);
            cairo_set_source(cr, rg);
            cairo_paint(cr);
            cairo_pattern_destroy(rg);
            const double o = 9 * u;
            const double pos[4][2] = {{0, -o}, {o, 0}, {0, o}, {-o, 0}};
            // Suits are numbered from 1 while the table counts from 0; suit 1 goes on top and the
            // rest follow clockwise.
            for (int s = 0; s < 4; ++s) Shapes::Suit(cr, s + 1, cx + pos[s][0], cy + pos[s][1], 9 * u);
            acc.Use(cr);
            cairo_fill(cr);
            // The ring is stroked in the accent colour still set from the suits.
            Shapes::Circle(cr, cx, cy, 17 * u);
            cairo_set_line_width(cr, 1.2 * u);
            cairo_stroke(cr);
            break;
        }
        case BackPattern::Weave: {
            const double s = 8 * u;
            for (int j = 0; j * s < h + s; ++j)
                for (int i = 0; i * s < w + s; ++i) {
                    // Cells alternate between three strands across and three down, the former with
                    // the stronger tint, which reads as over and under. A strand is a third of the
                    // 8 unit cell less 0.6, about 2.07 units.
                    const bool across = (i + j) % 2 == 0;
                    for (int k = 0; k < 3; ++k) {
                        if (across) {
                            Shapes::RoundedRect(cr, i * s + 0.4 * u, j * s + k * s / 3 + 0.3 * u, s - 0.8 * u,
                                                s / 3 - 0.6 * u, 0.8 * u);
                        } else {
                            Shapes::RoundedRect(cr, i * s + k * s / 3 + 0.3 * u, j * s + 0.4 * u,
                                                s / 3 - 0.6 * u, s - 0.8 * u, 0.8 * u);
                        }
                    }
                    (across ? acc.Alpha(0.45) : acc.Alpha(0.25)).Use(cr);
                    cairo_fill(cr);
                }
            break;
        }
    }
}

Sprite BackArt::Make(int number, double scale) {
    const ThemeStyle& st = ThemeStyle::Of(number);
    // Sizes are cut down to whole pixels, while the drawing below uses the unrounded scale as its
    // unit.
    const int w = static_cast<int>(90 * scale), h = static_cast<int>(130 * scale);
    Sprite s{"g_card_back_a_small_" + std::to_string(number), std::make_unique<Surface>(w, h)};
    cairo_t* cr = s.image->Cr();
    const double u = scale;
    // White rim, like the faces, so backs and faces line up on the table.
    Shapes::RoundedRect(cr, 0, 0, w, h, 6 * u);
    Color::Hex(0xFDFDFB).Use(cr);
    cairo_fill(cr);
    const double inset = 4 * u;
    // The save covers the clip, the shift and the round caps and joins that Pattern sets, so none
    // of them reach the frame and hairline drawn later.
    cairo_save(cr);
    Shapes::RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 3.5 * u);
    cairo_clip(cr);
    cairo_translate(cr, inset, inset);
    Pattern(cr, st, w - 2 * inset, h - 2 * inset, u);
    cairo_restore(cr);
    // An inner frame line and a top light give the back some depth.
    Shapes::RoundedRect(cr, inset + 3 * u, inset + 3 * u, w - 2 * inset - 6 * u, h - 2 * inset - 6 * u,
                        2 * u);
    cairo_set_line_width(cr, 0.8 * u);
    st.accent.Alpha(0.8).Use(cr);
    cairo_stroke(cr);
    Shapes::RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 3.5 * u);
    Shapes::FillVertical(cr, inset, h / 2.0, Color::Hex(0xFFFFFF, 0.16), Color::Hex(0xFFFFFF, 0));
    // The path lies a quarter unit inside the edge, half the line width, so the hairline's outer
    // side meets the card's edge and is not cut off.
    Shapes::RoundedRect(cr, 0.5 * u * 0.5, 0.25 * u, w - 0.5 * u, h - 0.5 * u, 6 * u);
    cairo_set_line_width(cr, 0.5 * u);
    Color::Hex(0xB9BCC4).Use(cr);
    cairo_stroke(cr);
    return s;
}

}  // namespace artgen
