/*
 * Keeps the looks of all themes in one constant table and hands out entries by theme number. The
 * rows are written as enum values and hex colours, which a small helper turns into ThemeStyle
 * objects. The table is built on the first lookup and stays unchanged afterwards, so later lookups
 * only clamp the number and index the array.
 */
#include "ThemeStyle.h"

#include <algorithm>
#include <array>

namespace artgen {
namespace {

using P = BackPattern;
using T = TableKind;

// The braces fill ThemeStyle by position, so this order must match its members: back pattern, base
// and accent, then table kind, light and dark. Swapping two colours would still compile. Theme 1,
// for example, gets a Diamonds back in 0xC62839 with accent 0xF5D7A0, and a Felt table from
// 0x2E9A5E to 0x0F4A28.
ThemeStyle Row(P p, unsigned base, unsigned accent, T t, unsigned light, unsigned dark) {
    return {p, Color::Hex(base), Color::Hex(accent), t, Color::Hex(light), Color::Hex(dark)};
}

const std::array<ThemeStyle, 44>& Table() {
    // A row's position is its theme number minus one, and the trailing comments only repeat that.
    // Inserting or moving a row therefore renumbers the themes after it. A row beyond the 44th
    // does not compile until the size is raised here and in the return type.
    static const std::array<ThemeStyle, 44> kThemes = {
        Row(P::Diamonds, 0xC62839, 0xF5D7A0, T::Felt, 0x2E9A5E, 0x0F4A28),      // 1 classic
        Row(P::Stripes, 0x1E4FA0, 0xFFFFFF, T::Felt, 0x2A6FC0, 0x0C2B5A),       // 2
        Row(P::Waves, 0x0F7C8C, 0x9BE7E0, T::Gradient, 0x12A6B3, 0x06343C),     // 3
        Row(P::Dots, 0x6A2C91, 0xF2C14E, T::Bokeh, 0x4A2470, 0x10061F),         // 4
        Row(P::Lattice, 0x1B5E3A, 0xD4AF37, T::Wood, 0x9A6634, 0x4A2A10),       // 5
        Row(P::Rings, 0xE2702A, 0xFFE0B0, T::Dunes, 0xF6B06A, 0xA8461E),        // 6
        Row(P::Checker, 0x222831, 0xE94560, T::LowPoly, 0x454C58, 0x15181D),    // 7
        Row(P::Chevron, 0xD81B60, 0xFFC1E3, T::Gradient, 0xF48FB1, 0x7A0C45),   // 8
        Row(P::Honeycomb, 0xF2B705, 0x5C3D00, T::Linen, 0xF7E6BC, 0xC49D5E),    // 9
        Row(P::Scales, 0x00897B, 0xB2DFDB, T::Felt, 0x00806F, 0x00332A),        // 10
        Row(P::Sunburst, 0x283593, 0xFFD54F, T::Bokeh, 0x1F2A8A, 0x040828),     // 11
        Row(P::Plaid, 0xB71C1C, 0x1B5E20, T::Linen, 0xF0ECEA, 0xB8A59F),        // 12
        Row(P::Rosette, 0x4E342E, 0xFFCC80, T::Wood, 0x7A5548, 0x33201B),       // 13
        Row(P::Stars, 0x0D47A1, 0xFFFFFF, T::Bokeh, 0x10225E, 0x02040F),        // 14
        Row(P::Emblem, 0x37474F, 0xCFD8DC, T::Gradient, 0x607D8B, 0x1F2B31),    // 15
        Row(P::Weave, 0x558B2F, 0xDCEDC8, T::Felt, 0x73A83C, 0x2C5A18),         // 16
        Row(P::Diamonds, 0x311B92, 0xB39DDB, T::LowPoly, 0x5030B0, 0x160840),   // 17
        Row(P::Stripes, 0xE65100, 0xFFF3E0, T::Dunes, 0xFFC46B, 0xD84A00),      // 18
        Row(P::Waves, 0x01579B, 0x81D4FA, T::Dunes, 0x5CCBF8, 0x014A86),        // 19
        Row(P::Dots, 0x212121, 0xFFEB3B, T::Gradient, 0x4A4A4A, 0x050505),      // 20
        Row(P::Lattice, 0x880E4F, 0xF8BBD0, T::Felt, 0xB3245E, 0x4A0022),       // 21
        Row(P::Rings, 0x1565C0, 0xE3F2FD, T::LowPoly, 0x4FB0F5, 0x0B3F8F),      // 22
        Row(P::Checker, 0x2E7D32, 0xFFFFFF, T::Linen, 0xD4ECD5, 0x7DBE80),      // 23
        Row(P::Chevron, 0x4A148C, 0xFFAB00, T::Bokeh, 0x6E1FA0, 0x160028),      // 24
        Row(P::Honeycomb, 0x263238, 0x80CBC4, T::LowPoly, 0x3D5058, 0x0C171D),  // 25
        Row(P::Scales, 0xC2185B, 0xFCE4EC, T::Gradient, 0xF06292, 0x5E0C2E),    // 26
        Row(P::Sunburst, 0xBF360C, 0xFFCCBC, T::Wood, 0xB08D7E, 0x4A2F26),      // 27
        Row(P::Plaid, 0x1A237E, 0xC62828, T::Felt, 0x2D3A9C, 0x090E38),         // 28
        Row(P::Rosette, 0x006064, 0xFFD180, T::Bokeh, 0x008C96, 0x002428),      // 29
        Row(P::Stars, 0x5D4037, 0xFFECB3, T::Wood, 0x9A7668, 0x3A241E),         // 30
        Row(P::Emblem, 0xAD1457, 0xFFD54F, T::Bokeh, 0xC2185B, 0x33001A),       // 31
        Row(P::Weave, 0x3E2723, 0xD7CCC8, T::Linen, 0xDDD2CE, 0x8A6A5E),        // 32
        Row(P::Diamonds, 0x00695C, 0xFFE082, T::Dunes, 0x8AD3CB, 0x005E52),     // 33
        Row(P::Stripes, 0x9E9D24, 0xFFFDE7, T::Felt, 0x8C7F1C, 0x363100),       // 34
        Row(P::Waves, 0x6A1B9A, 0xE1BEE7, T::Gradient, 0x9C2FBA, 0x24062F),     // 35
        Row(P::Dots, 0xC62828, 0xFFFFFF, T::Linen, 0xFFEEF0, 0xE88080),         // 36
        Row(P::Lattice, 0x0277BD, 0xB3E5FC, T::Wood, 0x98AAB3, 0x33434B),       // 37
        Row(P::Rings, 0x33691E, 0xF0F4C3, T::Felt, 0x5E9632, 0x173508),         // 38
        Row(P::Checker, 0x4E342E, 0xFFB300, T::Dunes, 0xFFD08A, 0x7E4A1E),      // 39
        Row(P::Chevron, 0x00838F, 0xE0F7FA, T::LowPoly, 0x30CFE0, 0x005560),    // 40
        Row(P::Honeycomb, 0x1B1B2F, 0xE43F5A, T::Bokeh, 0x1C2A52, 0x04050C),    // 41
        Row(P::Scales, 0x2E7D32, 0xFFD54F, T::Felt, 0x348A38, 0x08380C),        // 42
        Row(P::Sunburst, 0x0D47A1, 0xFFEB3B, T::Gradient, 0x1E80D8, 0x081F48),  // 43
        Row(P::Rosette, 0xB71C1C, 0xFFD700, T::Felt, 0x9A2020, 0x330505),       // 44
    };
    return kThemes;
}

}  // namespace

const ThemeStyle& ThemeStyle::Of(int number) {
    // Numbers outside the range take the nearest theme: 0 gives index 0 (theme 1) and 50 gives
    // index 43 (theme 44). The upper bound has to change together with the table size. The
    // returned reference points into the static table, so it may be kept.
    return Table()[std::clamp(number, 1, 44) - 1];
}

}  // namespace artgen
