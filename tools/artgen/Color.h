/*
 * Colours are small values: Hex unpacks 0xRRGGBB into 0 to 1 channels, the blends return new
 * colours, and Use and AddStop pass one to cairo.
 */
#pragma once
// A straight (not premultiplied) RGBA colour with the few blends the art needs.

#include <cairo.h>

#include <cstdint>

namespace artgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static Color Hex(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
    // The weight t is not clamped: 0 gives this colour, 1 gives o. Alpha blends as well, so
    // Lighter and Darker pass their own.
    [[nodiscard]] Color Mix(const Color& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    [[nodiscard]] Color Lighter(double t) const { return Mix({1, 1, 1, a}, t); }
    [[nodiscard]] Color Darker(double t) const { return Mix({0, 0, 0, a}, t); }
    [[nodiscard]] Color Alpha(double alpha) const { return {r, g, b, alpha}; }
    void Use(cairo_t* cr) const { cairo_set_source_rgba(cr, r, g, b, a); }
    void AddStop(cairo_pattern_t* p, double offset) const {
        cairo_pattern_add_color_stop_rgba(p, offset, r, g, b, a);
    }
};

}  // namespace artgen
