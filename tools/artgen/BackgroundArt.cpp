/*
 * Paints a full table background: Make picks one painter from the theme's table kind, and that
 * painter covers the whole picture before adding detail. Most painters finish with Noise, which
 * changes pixels directly, and some then darken the rim with Vignette. Random draws come from
 * generators with fixed seeds, so the same build repeats its pictures; changing the number or
 * order of draws changes what follows. The painters use the class's fixed size, so they need a
 * surface made with it.
 */
#include "BackgroundArt.h"

#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace artgen {
namespace {

// Paints the whole clip area, not just the disc: beyond r a cairo gradient continues with its last
// colour, so the corners get the outer colour and stay covered.
void Radial(cairo_t* cr, double cx, double cy, double r, const Color& in, const Color& out) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    in.AddStop(g, 0);
    out.AddStop(g, 1);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

Sprite BackgroundArt::Make(int number) {
    char name[16];
    // Numbers are padded to two digits, so 7 gives Bg07, and the size argument keeps a longer
    // number from overrunning the buffer.
    std::snprintf(name, sizeof name, "Bg%02d", number);
    Sprite s{name, std::make_unique<Surface>(kWidth, kHeight)};
    const ThemeStyle& st = ThemeStyle::Of(number);
    // There is no default, so a new table kind needs a case here; without one the surface is
    // returned unpainted.
    switch (st.table) {
        case TableKind::Felt:
            Felt(*s.image, st);
            break;
        case TableKind::Gradient:
            Gradient(*s.image, st);
            break;
        case TableKind::Wood:
            Wood(*s.image, st);
            break;
        case TableKind::Bokeh:
            Bokeh(*s.image, st);
            break;
        case TableKind::Linen:
            Linen(*s.image, st);
            break;
        case TableKind::LowPoly:
            LowPoly(*s.image, st);
            break;
        case TableKind::Dunes:
            Dunes(*s.image, st);
            break;
    }
    return s;
}

void BackgroundArt::Felt(Surface& s, const ThemeStyle& st) {
    Radial(s.Cr(), kWidth / 2.0, kHeight * 0.42, kHeight * 0.75, st.tableLight, st.tableDark);
    // The grain goes on before the vignette, so it is darkened together with the ground towards
    // the corners.
    Noise(s, 10, 11);
    Vignette(s, 0.35);
}

void BackgroundArt::Gradient(Surface& s, const ThemeStyle& st) {
    cairo_t* cr = s.Cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kWidth * 0.6, kHeight);
    st.tableLight.AddStop(g, 0);
    st.tableDark.AddStop(g, 1);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Large soft discs for depth.
    for (int i = 0; i < 5; ++i) {
        // The factor 3 modulo 5 mixes the heights while x moves steadily right: the steps are 0,
        // 3, 1, 4, 2. The last centre is at x = 396, outside the 360 wide picture, but its radius
        // of 90 still brings part of it into view.
        Shapes::Circle(cr, kWidth * (0.1 + 0.25 * i), kHeight * (0.15 + 0.19 * ((i * 3) % 5)),
                       60 + 30 * (i % 3));
        Color::Hex(0xFFFFFF, 0.05).Use(cr);
        cairo_fill(cr);
    }
    Noise(s, 4, 12);
}

void BackgroundArt::Wood(Surface& s, const ThemeStyle& st) {
    cairo_t* cr = s.Cr();
    const int planks = 5;
    const double pw = static_cast<double>(kWidth) / planks;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> d(0, 1);
    for (int p = 0; p < planks; ++p) {
        // The tint stays between 25% and 55% of the way to the dark colour, so planks differ but
        // belong together.
        const Color c = st.tableLight.Mix(st.tableDark, 0.25 + 0.3 * d(rng));
        cairo_rectangle(cr, p * pw, 0, pw, kHeight);
        c.Use(cr);
        cairo_fill(cr);
        // Grain: wavy lines down the plank.
        const double phase = d(rng) * 10;
        for (int l = 0; l < 14; ++l) {
            const double x0 = p * pw + (l + 0.5) * pw / 14;
            for (int y = 0; y <= kHeight; y += 8) {
                // The slow wave has its own phase per plank, so grain does not run on across a
                // seam. Neighbouring lines differ by only 0.7 in phase and therefore bend almost
                // together. The two waves move a line by at most 3.4 pixels.
                const double x =
                    x0 + 2.2 * std::sin(y / 45.0 + phase + l * 0.7) + 1.2 * std::sin(y / 11.0 + l);
                if (y == 0) {
                    cairo_move_to(cr, x, y);
                } else {
                    cairo_line_to(cr, x, y);
                }
            }
            cairo_set_line_width(cr, 0.6 + d(rng) * 1.2);
            st.tableDark.Alpha(0.18 + d(rng) * 0.2).Use(cr);
            cairo_stroke(cr);
        }
        // The seam is drawn after the grain so that no line crosses over it.
        cairo_rectangle(cr, p * pw, 0, 1.5, kHeight);
        st.tableDark.Darker(0.4).Alpha(0.6).Use(cr);
        cairo_fill(cr);
    }
    Noise(s, 6, 13);
    Vignette(s, 0.45);
}

void BackgroundArt::Bokeh(Surface& s, const ThemeStyle& st) {
    cairo_t* cr = s.Cr();
    Radial(cr, kWidth * 0.3, kHeight * 0.25, kHeight * 0.9, st.tableLight, st.tableDark);
    // The discs get a layer of their own so that the blur softens them together before they are
    // laid over the ground.
    Surface lights(kWidth, kHeight);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> d(0, 1);
    for (int i = 0; i < 26; ++i) {
        Shapes::Circle(lights.Cr(), d(rng) * kWidth, d(rng) * kHeight, 8 + d(rng) * 34);
        st.base.Lighter(0.5).Mix(st.accent, d(rng)).Alpha(0.08 + d(rng) * 0.16).Use(lights.Cr());
        cairo_fill(lights.Cr());
    }
    Shapes::Blur(lights, 3);
    cairo_set_source_surface(cr, lights.Raw(), 0, 0);
    cairo_paint(cr);
    Noise(s, 3, 14);
}

void BackgroundArt::Linen(Surface& s, const ThemeStyle& st) {
    cairo_t* cr = s.Cr();
    Radial(cr, kWidth / 2.0, kHeight * 0.4, kHeight * 0.8, st.tableLight, st.tableDark);
    cairo_set_line_width(cr, 1);
    for (int y = 0; y < kHeight; y += 3) {
        // The half pixel puts a one pixel line squarely on one row. On a whole number it would be
        // spread over two rows at half strength.
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, kWidth, y + 0.5);
    }
    Color::Hex(0x000000, 0.05).Use(cr);
    cairo_stroke(cr);
    for (int x = 0; x < kWidth; x += 3) {
        cairo_move_to(cr, x + 0.5, 0);
        cairo_line_to(cr, x + 0.5, kHeight);
    }
    Color::Hex(0xFFFFFF, 0.06).Use(cr);
    cairo_stroke(cr);
    Noise(s, 8, 15);
    Vignette(s, 0.25);
}

void BackgroundArt::LowPoly(Surface& s, const ThemeStyle& st) {
    cairo_t* cr = s.Cr();
    // An opaque ground first: the antialiased seams between facets would otherwise let the table show
    // through, and a background must be opaque everywhere to be copied without blending.
    st.tableDark.Use(cr);
    cairo_paint(cr);
    const int cols = 6, rows = 10;
    const double cw = static_cast<double>(kWidth) / cols, ch = static_cast<double>(kHeight) / rows;
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> d(-0.35, 0.35);
    double px[rows + 1][cols + 1], py[rows + 1][cols + 1];
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            // Border points slide only along their border and corners stay put, so the mesh still
            // reaches all four sides. Inner points move at most 35% of a cell, 21 pixels across
            // and 22.4 down.
            const bool edgeX = i == 0 || i == cols, edgeY = j == 0 || j == rows;
            px[j][i] = i * cw + (edgeX ? 0 : d(rng) * cw);
            py[j][i] = j * ch + (edgeY ? 0 : d(rng) * ch);
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
            for (int t = 0; t < 2; ++t) {
                const double x0 = px[j][i], y0 = py[j][i], x1 = px[j + 1][i + 1], y1 = py[j + 1][i + 1];
                // Both facets share the diagonal from upper left to lower right; t = 0 takes the
                // lower left corner and t = 1 the upper right one.
                const double x2 = t ? px[j][i + 1] : px[j + 1][i], y2 = t ? py[j][i + 1] : py[j + 1][i];
                cairo_move_to(cr, x0, y0);
                cairo_line_to(cr, x1, y1);
                cairo_line_to(cr, x2, y2);
                cairo_close_path(cr);
                const double cy = (y0 + y1 + y2) / 3 / kHeight, cx = (x0 + x1 + x2) / 3 / kWidth;
                // Facets darken downwards and, less so, to the right, while the sine varies
                // neighbours. It can push the value below zero: without jitter, the upper right
                // facet of row 0, column 3 gives about -0.011, hence the clamp.
                const double shade = 0.15 * std::sin(cx * 5 + t * 1.7 + j) + 0.5 * cy + 0.2 * cx;
                st.tableLight.Mix(st.tableDark, std::clamp(shade, 0.0, 1.0)).Use(cr);
                cairo_fill_preserve(cr);
                // A thin outline in the facet's own colour covers most of the seam to its
                // neighbours.
                cairo_set_line_width(cr, 0.6);
                cairo_stroke(cr);
            }
    Vignette(s, 0.3);
}

void BackgroundArt::Dunes(Surface& s, const ThemeStyle& st) {
    cairo_t* cr = s.Cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kHeight);
    st.tableLight.Lighter(0.2).AddStop(g, 0);
    st.tableLight.AddStop(g, 0.4);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    const int bands = 7;
    for (int b = 0; b < bands; ++b) {
        // Bands go from back to front, each filled from its ridge to the bottom, so a later one
        // hides the lower part of those behind. Base lines run from y = 160 to 582.4, and the mix
        // reaches the full dark colour on the last band.
        const double base = kHeight * (0.25 + 0.11 * b);
        cairo_move_to(cr, 0, kHeight);
        for (int x = 0; x <= kWidth; x += 6)
            cairo_line_to(cr, x, base + 26 * std::sin(x / 70.0 + b * 1.3) + 12 * std::sin(x / 23.0 + b));
        cairo_line_to(cr, kWidth, kHeight);
        cairo_close_path(cr);
        st.tableLight.Mix(st.tableDark, (b + 1.0) / bands).Use(cr);
        cairo_fill(cr);
    }
    Noise(s, 5, 16);
}

// Needs four bytes per pixel with alpha in the last one, and an amount that is not negative.
// Flushing first lets pending cairo drawing reach the memory; marking the surface dirty afterwards
// tells cairo to drop what it may have cached.
void BackgroundArt::Noise(Surface& s, int amount, unsigned seed) {
    cairo_surface_flush(s.Raw());
    auto* data = cairo_image_surface_get_data(s.Raw());
    const int stride = cairo_image_surface_get_stride(s.Raw());
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(-amount, amount);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            auto* p = data + y * stride + x * 4;
            const int n = d(rng);
            // One offset for all three channels changes brightness and not hue. The upper limit is
            // alpha because cairo stores premultiplied colour, where no channel may exceed it; at
            // alpha 255, a value of 250 plus 8 becomes 255.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::clamp(p[c] + n, 0, int(p[3])));
        }
    cairo_surface_mark_dirty(s.Raw());
}

void BackgroundArt::Vignette(Surface& s, double strength) {
    // Clear up to radius 192 and at full strength only at 480, beyond the picture. A corner is
    // about 367 from the centre and gets some 61% of the strength, so 0.35 darkens it by about
    // 0.21.
    cairo_pattern_t* g = cairo_pattern_create_radial(kWidth / 2.0, kHeight / 2.0, kHeight * 0.3, kWidth / 2.0,
                                                     kHeight / 2.0, kHeight * 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, strength);
    cairo_set_source(s.Cr(), g);
    cairo_paint(s.Cr());
    cairo_pattern_destroy(g);
}

}  // namespace artgen
