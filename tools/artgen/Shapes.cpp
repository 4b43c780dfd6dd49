/*
 * Builds cairo paths for card suits and basic shapes, and fills or blurs what was drawn. The
 * outline methods just append to the current path, so the caller picks a colour and then fills or
 * strokes. Suit places and scales one of four symbols, which are defined around the origin in a
 * box from -1 to 1 with y pointing down. FillVertical uses the path up unless told to keep it,
 * while Blur works on finished pixels.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace artgen {

void Shapes::Suit(cairo_t* cr, int suit, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Halved because the symbol box is 2 units wide: at size 54 the heart reaches 27 to either
    // side of cx.
    cairo_scale(cr, size / 2, size / 2);
    switch (suit) {
        case 1:
            Spade(cr);
            break;
        case 2:
            Heart(cr);
            break;
        case 3:
            Club(cr);
            break;
        default:
            Diamond(cr);
            break;
    }
    // Restoring undoes the scale but keeps the path, which isn't part of cairo's saved state, so a
    // line stroked afterwards has its normal width.
    cairo_restore(cr);
}

void Shapes::Heart(cairo_t* cr) {
    cairo_move_to(cr, 0, 0.98);
    cairo_curve_to(cr, -0.3, 0.66, -1.0, 0.22, -1.0, -0.36);
    cairo_curve_to(cr, -1.0, -0.76, -0.74, -0.96, -0.5, -0.96);
    cairo_curve_to(cr, -0.24, -0.96, -0.06, -0.8, 0, -0.56);
    cairo_curve_to(cr, 0.06, -0.8, 0.24, -0.96, 0.5, -0.96);
    cairo_curve_to(cr, 0.74, -0.96, 1.0, -0.76, 1.0, -0.36);
    cairo_curve_to(cr, 1.0, 0.22, 0.3, 0.66, 0, 0.98);
    cairo_close_path(cr);
}

void Shapes::Spade(cairo_t* cr) {
    cairo_move_to(cr, 0, -1.0);
    cairo_curve_to(cr, 0.3, -0.62, 0.98, -0.3, 0.98, 0.2);
    cairo_curve_to(cr, 0.98, 0.52, 0.74, 0.7, 0.48, 0.7);
    cairo_curve_to(cr, 0.28, 0.7, 0.12, 0.6, 0.06, 0.46);
    cairo_curve_to(cr, 0.08, 0.72, 0.2, 0.9, 0.42, 1.0);
    cairo_line_to(cr, -0.42, 1.0);
    cairo_curve_to(cr, -0.2, 0.9, -0.08, 0.72, -0.06, 0.46);
    cairo_curve_to(cr, -0.12, 0.6, -0.28, 0.7, -0.48, 0.7);
    cairo_curve_to(cr, -0.74, 0.7, -0.98, 0.52, -0.98, 0.2);
    cairo_curve_to(cr, -0.98, -0.3, -0.3, -0.62, 0, -1.0);
    cairo_close_path(cr);
}

void Shapes::Club(cairo_t* cr) {
    const double r = 0.44;
    Circle(cr, 0, -0.5, r);
    Circle(cr, -0.52, 0.14, r);
    Circle(cr, 0.52, 0.14, r);
    Circle(cr, 0, 0.02, 0.26);
    cairo_move_to(cr, -0.07, 0.1);
    cairo_curve_to(cr, -0.08, 0.62, -0.2, 0.88, -0.42, 1.0);
    cairo_line_to(cr, 0.42, 1.0);
    cairo_curve_to(cr, 0.2, 0.88, 0.08, 0.62, 0.07, 0.1);
    cairo_close_path(cr);
}

void Shapes::Diamond(cairo_t* cr) {
    cairo_move_to(cr, 0, -1.0);
    cairo_curve_to(cr, 0.22, -0.62, 0.46, -0.3, 0.8, 0);
    cairo_curve_to(cr, 0.46, 0.3, 0.22, 0.62, 0, 1.0);
    cairo_curve_to(cr, -0.22, 0.62, -0.46, 0.3, -0.8, 0);
    cairo_curve_to(cr, -0.46, -0.3, -0.22, -0.62, 0, -1.0);
    cairo_close_path(cr);
}

void Shapes::RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the arcs overlap.
    r = std::min({r, w / 2, h / 2});
    const double pi = std::numbers::pi;
    // Without a new sub-path, cairo would join the first arc by a line to the end of an earlier
    // shape.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 1.5 * pi);
    cairo_close_path(cr);
}

void Shapes::Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                  double rotation) {
    const double pi = std::numbers::pi;
    for (int i = 0; i < points * 2; ++i) {
        // Subtracting pi / 2 puts the first tip straight up. Tips and notches alternate: with 5
        // points a step is 36 degrees, from -90 on the outer radius to -54 on the inner.
        const double a = rotation - pi / 2 + i * pi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

void Shapes::Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void Shapes::FillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                          bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    top.AddStop(p, 0);
    bottom.AddStop(p, 1);
    cairo_set_source(cr, p);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to the pattern, so this just drops ours.
    cairo_pattern_destroy(p);
}

void Shapes::Blur(Surface& surface, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface.Raw());
    auto* data = cairo_image_surface_get_data(surface.Raw());
    const int stride = cairo_image_surface_get_stride(surface.Raw());
    const int w = surface.Width(), h = surface.Height();
    // Holds a copy of the row or column being blurred, so that written pixels don't feed into the
    // sums that follow.
    std::vector<std::uint8_t> line(static_cast<size_t>(std::max(w, h)) * 4);
    // Premultiplied channels blur independently without fringes.
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) {
                return horizontal ? data + l * stride + i * 4 : data + i * stride + l * 4;
            };
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 4; ++c) line[i * 4 + c] = at(i)[c];
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                // Positions beyond the ends repeat the edge pixel: radius 2 starts with 3 * p0 +
                // p1 + p2. Sliding on by one adds p3 and takes off one p0, so the cost per pixel
                // doesn't grow with the radius.
                for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, n - 1) * 4 + c];
                for (int i = 0; i < n; ++i) {
                    at(i)[c] = static_cast<std::uint8_t>(sum / (2 * radius + 1));
                    sum += line[std::clamp(i + radius + 1, 0, n - 1) * 4 + c];
                    sum -= line[std::clamp(i - radius, 0, n - 1) * 4 + c];
                }
            }
        }
    };
    // Three box blurs in a row come close to a Gaussian.
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
    cairo_surface_mark_dirty(surface.Raw());
}

}  // namespace artgen
