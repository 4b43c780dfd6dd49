#pragma once
// The look of each of the 44 themes: the card back's pattern and colours, and the table's.

#include "Color.h"

namespace artgen {

enum class BackPattern {
    Diamonds,
    Stripes,
    Waves,
    Dots,
    Lattice,
    Rings,
    Checker,
    Chevron,
    Honeycomb,
    Scales,
    Sunburst,
    Plaid,
    Rosette,
    Stars,
    Emblem,
    Weave
};
enum class TableKind { Felt, Gradient, Wood, Bokeh, Linen, LowPoly, Dunes };

struct ThemeStyle {
    BackPattern pattern;
    Color base, accent;
    TableKind table;
    Color tableLight, tableDark;

    // Theme number 1 ... 44.
    static const ThemeStyle& Of(int number);
};

}  // namespace artgen
