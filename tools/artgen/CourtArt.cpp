/*
 * Paints a court bust in layers on an 80 x 90 unit grid. Draw scales the grid, lays down the
 * panel, draws the clipped and slightly enlarged figure, and puts the frame on top. The suit
 * selects a palette, while the rank selects the collar, hair, headgear and prop. The helpers share
 * one cairo context: each ends with an empty path, but line caps and joins carry over until Draw
 * restores the context, so every helper sets the colours and widths it needs.
 */
#include "CourtArt.h"

#include "Color.h"
#include "Shapes.h"

#include <numbers>

namespace artgen {

// The inks colour the suit signs and the inner frame line. The beard colour also serves the king's
// side hair and brows, so his hair entry goes unused.
struct CourtArt::Palette {
    Color robe, robeDark, second, trim, hair, beard, ink;
};

namespace {

const Color kSkin = Color::Hex(0xF7D5B5);
const Color kSkinLine = Color::Hex(0xB97E5C);
const Color kGold = Color::Hex(0xE8B83A);
const Color kGoldDark = Color::Hex(0xA8761C);
const Color kLine = Color::Hex(0x2A2230);

// Strokes and uses up the current path. The line is centred on the edge, so a width of 0.7 puts
// 0.35 outside the shape.
void Outline(cairo_t* cr, double width = 0.7) {
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    kLine.Alpha(0.85).Use(cr);
    cairo_stroke(cr);
}

// The fill keeps the path for the outline, which must come second or the fill would hide its inner
// half.
void FillOutlined(cairo_t* cr, const Color& c, double width = 0.7) {
    c.Use(cr);
    cairo_fill_preserve(cr);
    Outline(cr, width);
}

}  // namespace

const CourtArt::Palette& CourtArt::PaletteOf(int suit) {
    // Built on the first call, so during normal running kGold above is already set when the
    // palettes copy it.
    static const Palette kPalettes[4] = {
        // spades: navy and black
        {Color::Hex(0x2D4FA6), Color::Hex(0x1B2F66), Color::Hex(0x22252E), kGold, Color::Hex(0x3B2A20),
         Color::Hex(0xC4C6CF), Color::Hex(0x0A0A14)},
        // hearts: crimson and royal blue
        {Color::Hex(0xD02A3E), Color::Hex(0x8C1626), Color::Hex(0x2E5FB5), kGold, Color::Hex(0x8A4A24),
         Color::Hex(0x7A4A2A), Color::Hex(0xDC1E3C)},
        // clubs: forest green and black
        {Color::Hex(0x2F8552), Color::Hex(0x1A5434), Color::Hex(0x22252E), kGold, Color::Hex(0xD5A24A),
         Color::Hex(0xEDEDED), Color::Hex(0x0A0A14)},
        // diamonds: orange and purple
        {Color::Hex(0xE97F22), Color::Hex(0xA8511A), Color::Hex(0x6D3FA6), kGold, Color::Hex(0x9C3A1C),
         Color::Hex(0xB8642E), Color::Hex(0xDC1E3C)},
    };
    // Suits count from 1: spades 1 gives index 0, diamonds 4 gives 3. The mask keeps other values
    // inside the table, so 5 wraps to spades.
    return kPalettes[(suit - 1) & 3];
}

// Expects rank 11, 12 or 13; another rank would get a robe and head with no hair or prop. At scale
// 4 the box covers 320 x 360 pixels. The outer save and restore give the caller back its
// transform, clip and line settings.
void CourtArt::Draw(cairo_t* cr, int suit, int rank, double scale) {
    const Palette& p = PaletteOf(suit);
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    Panel(cr, p);
    cairo_save(cr);
    // Stays in force for the whole figure, whose robe and props run past the frame.
    Shapes::RoundedRect(cr, 2.2, 2.2, 75.6, 85.6, 3.6);
    cairo_clip(cr);
    // The figure is drawn a little larger than its grid so the bust fills the frame.
    cairo_translate(cr, 40, 92);
    // Scaling between the two translations keeps (40, 92) fixed, so the bust grows upwards and
    // sideways. The robe's corner at x 4 moves to 40 - 36 * 1.1 = 0.4, where the clip cuts it.
    cairo_scale(cr, 1.1, 1.1);
    cairo_translate(cr, -40, -92);
    if (rank == 12) Queen(cr, p);  // the queen's hair falls behind her shoulders
    Robe(cr, p, suit, rank);
    Head(cr, p, rank);
    // Hair, beard and headgear go over the finished face, and the props last, so the hands lie
    // over what they hold.
    if (rank == 13) King(cr, p);
    if (rank == 11) Jack(cr, p);
    if (rank == 13) Sceptre(cr, p, suit);
    if (rank == 12) Rose(cr, p);
    if (rank == 11) Sword(cr, p);
    // Drops the clip and the enlargement, so the frame is placed in plain grid units.
    cairo_restore(cr);
    // Frame on top so props never cover it.
    Shapes::RoundedRect(cr, 1.2, 1.2, 77.6, 87.6, 4.4);
    cairo_set_line_width(cr, 1.4);
    kGold.Use(cr);
    cairo_stroke(cr);
    // The gold line covers 0.5 to 1.9 units from the edge and this one 2.35 to 2.85, leaving a
    // thin strip between them.
    Shapes::RoundedRect(cr, 2.6, 2.6, 74.8, 84.8, 3.2);
    cairo_set_line_width(cr, 0.5);
    p.ink.Alpha(0.7).Use(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CourtArt::Panel(cairo_t* cr, const Palette& p) {
    Shapes::RoundedRect(cr, 1.2, 1.2, 77.6, 87.6, 4.4);
    Shapes::FillVertical(cr, 0, 90, Color::Hex(0xFCF5E2), Color::Hex(0xEEDDB4));
    // Soft rays behind the figure.
    cairo_save(cr);
    Shapes::RoundedRect(cr, 2.2, 2.2, 75.6, 85.6, 3.6);
    cairo_clip(cr);
    const double pi = std::numbers::pi;
    // A wedge starts every 22.5 degrees and spans 11.25, so rays and gaps are equal. The radius of
    // 80 reaches past the farthest corner, about 67 units away, and the clip trims the ends. One
    // fill after the loop paints them all.
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * pi / 8, a1 = a0 + pi / 16;
        cairo_move_to(cr, 40, 36);
        cairo_arc(cr, 40, 36, 80, a0, a1);
        cairo_close_path(cr);
    }
    p.robe.Alpha(0.07).Use(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The robe and front panel run down to y 92, below Draw's clip, so no outline shows along the
// bottom.
void CourtArt::Robe(cairo_t* cr, const Palette& p, int suit, int rank) {
    // Shoulders and robe.
    cairo_move_to(cr, 4, 92);
    cairo_curve_to(cr, 4, 70, 13, 60, 28, 57);
    cairo_line_to(cr, 52, 57);
    cairo_curve_to(cr, 67, 60, 76, 70, 76, 92);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 56, 80, 92);
    p.robe.Lighter(0.15).AddStop(g, 0);
    p.robe.AddStop(g, 0.5);
    p.robeDark.AddStop(g, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(g);
    Outline(cr);

    // Front panel in the second colour with gold edges.
    cairo_move_to(cr, 33, 57);
    cairo_line_to(cr, 47, 57);
    cairo_line_to(cr, 50, 92);
    cairo_line_to(cr, 30, 92);
    cairo_close_path(cr);
    FillOutlined(cr, p.second);
    cairo_set_line_width(cr, 1.2);
    p.trim.Use(cr);
    // The trim runs just inside the panel's slanted sides, which go from x 33 to 30 and from 47 to
    // 50.
    cairo_move_to(cr, 33.6, 58);
    cairo_line_to(cr, 30.9, 92);
    cairo_move_to(cr, 46.4, 58);
    cairo_line_to(cr, 49.1, 92);
    cairo_stroke(cr);

    // Collar: ermine for the king, a white ruff otherwise.
    if (rank == 13) {
        cairo_move_to(cr, 14, 64);
        cairo_curve_to(cr, 20, 57, 30, 55, 40, 62);
        cairo_curve_to(cr, 50, 55, 60, 57, 66, 64);
        cairo_curve_to(cr, 60, 67, 50, 66, 40, 70);
        cairo_curve_to(cr, 30, 66, 20, 67, 14, 64);
        cairo_close_path(cr);
        FillOutlined(cr, Color::Hex(0xFAFAF6), 0.6);
        kLine.Use(cr);
        // The four ermine tails gather in one path, filled after the loop.
        for (double x : {20.0, 28.0, 52.0, 60.0}) {
            cairo_move_to(cr, x, 62.5);
            cairo_line_to(cr, x + 0.8, 64.6);
            cairo_line_to(cr, x - 0.8, 64.6);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    } else {
        // Circles 5.2 wide stand 3.7 apart, so they overlap. Filled and stroked as one path, they
        // keep their lines inside the overlaps, which read as folds.
        for (int i = 0; i < 7; ++i) {
            const double x = 29 + i * 3.7;
            Shapes::Circle(cr, x, 58.5 + (i % 2) * 0.6, 2.6);
        }
        FillOutlined(cr, Color::Hex(0xFAFAF6), 0.5);
    }

    // Chest medallion with the suit sign in its own colour.
    Shapes::Circle(cr, 40, 76, 5.4);
    FillOutlined(cr, kGold, 0.6);
    // The smaller disc leaves a gold ring 1.2 wide and gives the ink a pale ground.
    Shapes::Circle(cr, 40, 76, 4.2);
    Color::Hex(0xFFFDF5).Use(cr);
    cairo_fill(cr);
    Shapes::Suit(cr, suit, 40, 76, 5.6);
    p.ink.Use(cr);
    cairo_fill(cr);

    // Gold dots along the shoulders.
    p.trim.Use(cr);
    // The heights mirror about x 40 and climb towards the neck: x 12 and 68 give y 74, x 17 and 63
    // give 66.
    for (double x : {12.0, 17.0, 63.0, 68.0})
        Shapes::Circle(cr, x, x < 40 ? 74 - (x - 12) * 1.6 : 74 - (68 - x) * 1.6, 0.9);
    cairo_fill(cr);
}

void CourtArt::Head(cairo_t* cr, const Palette& p, int rank) {
    // Neck.
    cairo_rectangle(cr, 36, 46, 8, 12);
    kSkin.Darker(0.08).Use(cr);
    cairo_fill(cr);
    // Face.
    cairo_save(cr);
    // A unit circle under this scale becomes an ellipse from x 30 to 50 and y 26 to 50. King, Jack
    // and Rose place their shapes by that outline. The restore comes before the stroke, or the
    // line would be stretched too; the path survives it.
    cairo_translate(cr, 40, 38);
    cairo_scale(cr, 10, 12);
    Shapes::Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    kSkin.Use(cr);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.6);
    kSkinLine.Use(cr);
    cairo_stroke(cr);
    // Cheeks.
    Color::Hex(0xF08C8C, 0.35).Use(cr);
    Shapes::Circle(cr, 34.2, 42.5, 2.2);
    Shapes::Circle(cr, 45.8, 42.5, 2.2);
    cairo_fill(cr);
    // Eyes and brows.
    kLine.Use(cr);
    // Points are transformed as they join the path, so both eyes can be filled together after the
    // restores.
    for (double x : {36.0, 44.0}) {
        cairo_save(cr);
        cairo_translate(cr, x, 37.5);
        cairo_scale(cr, 1.0, 1.3);
        Shapes::Circle(cr, 0, 0, 1);
        cairo_restore(cr);
    }
    cairo_fill(cr);
    Color::Hex(0xFFFFFF).Use(cr);
    Shapes::Circle(cr, 36.35, 37.0, 0.35);
    Shapes::Circle(cr, 44.35, 37.0, 0.35);
    cairo_fill(cr);
    // The round cap stays set for the nose, the mouth and the later strokes of the figure.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.8);
    (rank == 13 ? p.beard : p.hair).Darker(0.2).Use(cr);
    cairo_move_to(cr, 33.5, 34.2);
    cairo_curve_to(cr, 34.8, 33.0, 36.8, 33.0, 38.2, 34.0);
    cairo_move_to(cr, 41.8, 34.0);
    cairo_curve_to(cr, 43.2, 33.0, 45.2, 33.0, 46.5, 34.2);
    cairo_stroke(cr);
    // Nose.
    cairo_set_line_width(cr, 0.6);
    kSkinLine.Use(cr);
    cairo_move_to(cr, 40.2, 38.5);
    cairo_curve_to(cr, 39.4, 41, 38.8, 42.2, 40.4, 42.6);
    cairo_stroke(cr);
    // Mouth (the king's is hidden by the beard).
    if (rank != 13) {
        cairo_set_line_width(cr, rank == 12 ? 1.1 : 0.8);
        (rank == 12 ? Color::Hex(0xC8323C) : Color::Hex(0xA0504A)).Use(cr);
        cairo_move_to(cr, 37.6, 45.2);
        cairo_curve_to(cr, 38.8, 46.6, 41.2, 46.6, 42.4, 45.2);
        cairo_stroke(cr);
    }
}

// Must follow Head: the beard covers the place where the mouth would be, and the crown covers the
// top of the face.
void CourtArt::King(cairo_t* cr, const Palette& p) {
    // Hair at the sides, then beard and moustache.
    p.beard.Use(cr);
    for (double x : {30.2, 49.8}) {
        cairo_save(cr);
        cairo_translate(cr, x, 35.5);
        cairo_scale(cr, 2.6, 4.4);
        Shapes::Circle(cr, 0, 0, 1);
        cairo_restore(cr);
    }
    cairo_fill(cr);
    cairo_move_to(cr, 30.4, 38);
    cairo_curve_to(cr, 30, 50, 35, 58, 40, 60);
    cairo_curve_to(cr, 45, 58, 50, 50, 49.6, 38);
    cairo_curve_to(cr, 47.5, 44, 45, 44.5, 40, 44.2);
    cairo_curve_to(cr, 35, 44.5, 32.5, 44, 30.4, 38);
    cairo_close_path(cr);
    FillOutlined(cr, p.beard, 0.6);
    cairo_move_to(cr, 40, 43.2);
    cairo_curve_to(cr, 37, 42, 34, 43, 33.2, 46);
    cairo_curve_to(cr, 35.5, 44.8, 38, 45.5, 40, 45);
    cairo_curve_to(cr, 42, 45.5, 44.5, 44.8, 46.8, 46);
    cairo_curve_to(cr, 46, 43, 43, 42, 40, 43.2);
    cairo_close_path(cr);
    FillOutlined(cr, p.beard.Darker(0.12), 0.5);
    // Beard strands.
    cairo_set_line_width(cr, 0.4);
    p.beard.Darker(0.3).Use(cr);
    // The strands draw together towards the chin: x 35 ends at 38.5, 40 stays, and 45 ends at
    // 41.5.
    for (double x : {35.0, 40.0, 45.0}) {
        cairo_move_to(cr, x, 48);
        cairo_curve_to(cr, x, 52, (x + 40) / 2, 55, (x * 0.3 + 40 * 0.7), 57);
    }
    cairo_stroke(cr);

    // Crown: a gold band with five points, pearls on the tips and gems on the band.
    cairo_move_to(cr, 28.5, 29);
    cairo_line_to(cr, 27.5, 14);
    cairo_line_to(cr, 33.5, 21);
    cairo_line_to(cr, 40, 10);
    cairo_line_to(cr, 46.5, 21);
    cairo_line_to(cr, 52.5, 14);
    cairo_line_to(cr, 51.5, 29);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 10, 0, 29);
    kGold.Lighter(0.35).AddStop(g, 0);
    kGold.AddStop(g, 0.6);
    kGoldDark.AddStop(g, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Outline(cr, 0.6);
    // The band spans y 25.5 to 30 and so hides the crown's lower outline at 29.
    Shapes::RoundedRect(cr, 27.8, 25.5, 24.4, 4.5, 1);
    FillOutlined(cr, kGoldDark.Lighter(0.2), 0.5);
    Color::Hex(0xFFF4D0).Use(cr);
    Shapes::Circle(cr, 27.5, 13.5, 1.3);
    Shapes::Circle(cr, 40, 9.5, 1.5);
    Shapes::Circle(cr, 52.5, 13.5, 1.3);
    cairo_fill(cr);
    Color::Hex(0xD8263A).Use(cr);
    Shapes::Circle(cr, 40, 27.7, 1.5);
    cairo_fill(cr);
    p.second.Lighter(0.2).Use(cr);
    Shapes::Circle(cr, 33, 27.7, 1.1);
    Shapes::Circle(cr, 47, 27.7, 1.1);
    cairo_fill(cr);
    Color::Hex(0x3A9AD9).Use(cr);
    Shapes::Circle(cr, 40, 19.5, 1.4);
    cairo_fill(cr);
}

// Only the back hair is drawn here; Rose adds the fringe and tiara. Called after Robe or Head,
// this shape would cover the neck and face.
void CourtArt::Queen(cairo_t* cr, const Palette& p) {
    // Long hair behind the head and over the shoulders.
    cairo_move_to(cr, 40, 23.5);
    cairo_curve_to(cr, 26, 23.5, 26, 40, 25, 52);
    cairo_curve_to(cr, 24.5, 58, 22, 62, 20, 66);
    cairo_line_to(cr, 33, 62);
    cairo_line_to(cr, 47, 62);
    cairo_line_to(cr, 60, 66);
    cairo_curve_to(cr, 58, 62, 55.5, 58, 55, 52);
    cairo_curve_to(cr, 54, 40, 54, 23.5, 40, 23.5);
    cairo_close_path(cr);
    FillOutlined(cr, p.hair, 0.6);
}

void CourtArt::Jack(cairo_t* cr, const Palette& p) {
    // Short hair with a fringe.
    cairo_move_to(cr, 29.8, 40);
    cairo_curve_to(cr, 28.5, 28, 34, 25, 40, 25);
    cairo_curve_to(cr, 46, 25, 51.5, 28, 50.2, 40);
    cairo_curve_to(cr, 49, 34, 47, 31, 44, 31.5);
    cairo_curve_to(cr, 41, 32, 37, 30.5, 35.5, 30);
    cairo_curve_to(cr, 33, 31, 31, 34, 29.8, 40);
    cairo_close_path(cr);
    FillOutlined(cr, p.hair, 0.6);
    // Beret, tilted, with a feather.
    cairo_move_to(cr, 27, 29.5);
    cairo_curve_to(cr, 25, 20, 38, 15, 50, 19);
    cairo_curve_to(cr, 56, 21, 55, 27, 52, 29);
    cairo_curve_to(cr, 44, 27, 35, 27.5, 27, 29.5);
    cairo_close_path(cr);
    FillOutlined(cr, p.second.Lighter(0.1), 0.6);
    // Follows the beret's lower edge closely, so the trim covers the outline there.
    cairo_move_to(cr, 27.5, 29.3);
    cairo_curve_to(cr, 35, 27, 44, 26.6, 52, 28.8);
    cairo_set_line_width(cr, 1.6);
    p.trim.Use(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, 48, 21);
    cairo_curve_to(cr, 54, 14, 60, 9, 67, 7);
    cairo_curve_to(cr, 63, 12, 58, 18, 50, 23);
    cairo_close_path(cr);
    FillOutlined(cr, p.robe.Lighter(0.25), 0.5);
    cairo_set_line_width(cr, 0.4);
    p.robe.Darker(0.3).Use(cr);
    cairo_move_to(cr, 49, 22);
    cairo_curve_to(cr, 55, 16, 60, 11, 66.5, 7.4);
    cairo_stroke(cr);
}

void CourtArt::Sceptre(cairo_t* cr, const Palette& p, int suit) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 63, 92);
    cairo_line_to(cr, 65.5, 40);
    cairo_set_line_width(cr, 3.0);
    kLine.Use(cr);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.8);
    kGold.Use(cr);
    cairo_stroke(cr);
    Shapes::Circle(cr, 65.6, 36.5, 4.2);
    FillOutlined(cr, kGold, 0.6);
    Shapes::Suit(cr, suit, 65.6, 36.5, 4.6);
    p.ink.Use(cr);
    cairo_fill(cr);
    // The hand comes last and is centred on the shaft, which passes x 64.1 at this height.
    Shapes::Circle(cr, 64.2, 70, 3.2);
    FillOutlined(cr, kSkin, 0.5);
}

// Draws the queen's front hair and lashes besides the flower, so it has to follow Head.
void CourtArt::Rose(cairo_t* cr, const Palette& p) {
    // Tiara first: it sits on the hair, above the face.
    cairo_move_to(cr, 31, 28.5);
    cairo_line_to(cr, 33, 22.5);
    cairo_line_to(cr, 36.5, 25.5);
    cairo_line_to(cr, 40, 19);
    cairo_line_to(cr, 43.5, 25.5);
    cairo_line_to(cr, 47, 22.5);
    cairo_line_to(cr, 49, 28.5);
    cairo_curve_to(cr, 43, 27, 37, 27, 31, 28.5);
    cairo_close_path(cr);
    FillOutlined(cr, kGold, 0.5);
    Color::Hex(0xFFF8E0).Use(cr);
    // The pearls sit on the three tiara points. The exact comparison works because x comes
    // straight from the listed literals.
    for (double x : {33.0, 40.0, 47.0}) Shapes::Circle(cr, x, x == 40 ? 19 : 22.5, 1.0);
    cairo_fill(cr);
    Color::Hex(0x3A9AD9).Use(cr);
    Shapes::Circle(cr, 40, 25.6, 1.1);
    cairo_fill(cr);
    // Fringe under the tiara.
    cairo_move_to(cr, 30.5, 35);
    cairo_curve_to(cr, 31, 29, 35, 27.8, 40, 28);
    cairo_curve_to(cr, 45, 27.8, 49, 29, 49.5, 35);
    cairo_curve_to(cr, 46, 31, 43, 30.5, 40, 31.5);
    cairo_curve_to(cr, 37, 30.5, 34, 31, 30.5, 35);
    cairo_close_path(cr);
    FillOutlined(cr, p.hair, 0.5);
    // Lashes.
    cairo_set_line_width(cr, 0.5);
    kLine.Use(cr);
    cairo_move_to(cr, 34.6, 36.3);
    cairo_line_to(cr, 33.8, 35.6);
    cairo_move_to(cr, 45.4, 36.3);
    cairo_line_to(cr, 46.2, 35.6);
    cairo_stroke(cr);

    // The rose she holds.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.3);
    Color::Hex(0x2F7A3A).Use(cr);
    cairo_move_to(cr, 19, 92);
    cairo_curve_to(cr, 18, 80, 20, 70, 19, 62);
    cairo_stroke(cr);
    cairo_move_to(cr, 19.2, 74);
    cairo_curve_to(cr, 23, 71, 26, 72, 27, 74);
    cairo_curve_to(cr, 24, 76, 21, 76, 19.2, 74);
    cairo_close_path(cr);
    FillOutlined(cr, Color::Hex(0x43A04F), 0.4);
    Shapes::Circle(cr, 19, 58.5, 4.6);
    FillOutlined(cr, Color::Hex(0xE2334A), 0.6);
    cairo_set_line_width(cr, 0.6);
    Color::Hex(0x9E1628).Use(cr);
    // The petal arcs are stroked one at a time, since cairo_arc would join the second to the first
    // with a straight line.
    cairo_arc(cr, 19, 58.5, 2.8, 0.4, 4.2);
    cairo_stroke(cr);
    cairo_arc(cr, 19.4, 58.2, 1.3, 2.0, 6.0);
    cairo_stroke(cr);
    Shapes::Circle(cr, 21.5, 69, 3.0);
    FillOutlined(cr, kSkin, 0.5);
}

void CourtArt::Sword(cairo_t* cr, const Palette& p) {
    // Blade.
    cairo_move_to(cr, 63.5, 20);
    cairo_line_to(cr, 65.5, 24);
    cairo_line_to(cr, 65.5, 62);
    cairo_line_to(cr, 61.5, 62);
    cairo_line_to(cr, 61.5, 24);
    cairo_close_path(cr);
    // The shading runs across the blade only, from x 61.5 to 65.5, so the y values have no effect.
    cairo_pattern_t* g = cairo_pattern_create_linear(61.5, 0, 65.5, 0);
    Color::Hex(0xF4F6FA).AddStop(g, 0);
    Color::Hex(0xB8C0CC).AddStop(g, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Outline(cr, 0.5);
    // Guard, grip and pommel.
    Shapes::RoundedRect(cr, 57, 62, 13, 2.6, 1.2);
    FillOutlined(cr, kGold, 0.5);
    cairo_rectangle(cr, 62.3, 64.6, 2.4, 8);
    FillOutlined(cr, p.second.Lighter(0.15), 0.5);
    Shapes::Circle(cr, 63.5, 74, 1.8);
    FillOutlined(cr, kGold, 0.5);
    // The fist spans y 64.5 to 70.5: it hides most of the grip but leaves the pommel at 74
    // showing.
    Shapes::Circle(cr, 63.5, 67.5, 3.0);
    FillOutlined(cr, kSkin, 0.5);
}

}  // namespace artgen
