/*
 * Renders the interface icons, badges and effect sprites from vector drawings on a 48 x 48 unit
 * grid. Glyphs and Badges return tables that pair a sprite name with a painter, and AddAll runs
 * each painter on a fresh surface scaled to pixels, then moves the result into the atlas. Glyphs
 * are white shapes, some with holes cut to transparent, while Badges choose their own colours.
 * Within a painter the path, colour, line style and operator carry from one step to the next, so
 * the order of calls matters.
 */
#include "IconArt.h"

#include "Shapes.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace artgen {
namespace {

constexpr double kPi = std::numbers::pi;
const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::Hex(0xF5C02E);
const Color kGoldDark = Color::Hex(0xC1861A);

using Painter = std::function<void(cairo_t*)>;

// Uses up the path and leaves white, round caps and round joins set on the context. The width is
// measured under the transform in force now, so callers that rotate or scale restore first.
void Stroke(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    kWhite.Use(cr);
    cairo_stroke(cr);
}

// Uses up the path, so shapes added before one call merge into one white area and the next shape
// starts clean.
void Fill(cairo_t* cr) {
    kWhite.Use(cr);
    cairo_fill(cr);
}

// Angle 0 points up, and positive angles turn clockwise because y grows downwards. With kPi / 2
// the tip (0, -6) turns to (6, 0) and lands at (30, 24), pointing right.
void Arrow(cairo_t* cr, double angle) {
    cairo_save(cr);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -12, 6);
    cairo_line_to(cr, 0, -6);
    cairo_line_to(cr, 12, 6);
    cairo_restore(cr);
    Stroke(cr, 5);
}

// Stays left of x 24, apart from nothing but its flat edge there, which leaves the right half for
// the waves or the cross.
void Speaker(cairo_t* cr) {
    cairo_move_to(cr, 8, 19);
    cairo_line_to(cr, 15, 19);
    cairo_line_to(cr, 24, 11);
    cairo_line_to(cr, 24, 37);
    cairo_line_to(cr, 15, 29);
    cairo_line_to(cr, 8, 29);
    cairo_close_path(cr);
    Fill(cr);
}

// The stems and beam are one open stroke. The heads are filled afterwards and overlap the lower
// stem ends at x 19 and 36 or sit beside them.
void Note(cairo_t* cr) {
    cairo_move_to(cr, 19, 33);
    cairo_line_to(cr, 19, 10);
    cairo_line_to(cr, 36, 6);
    cairo_line_to(cr, 36, 29);
    Stroke(cr, 3.5);
    Shapes::Circle(cr, 15, 33, 5);
    Shapes::Circle(cr, 32, 29, 5);
    Fill(cr);
}

void Slash(cairo_t* cr) {
    cairo_move_to(cr, 8, 8);
    cairo_line_to(cr, 40, 40);
    Stroke(cr, 4);
}

// The metal colours the disc in both cases; empty only greys the ribbon and makes the star half
// transparent. The two ribbon strips mirror each other about x 24 and cross, and the disc is
// painted later to cover their lower ends.
void Medal(cairo_t* cr, const Color& metal, bool empty) {
    // Ribbon, then the disc with a star.
    cairo_move_to(cr, 14, 2);
    cairo_line_to(cr, 22, 2);
    cairo_line_to(cr, 28, 20);
    cairo_line_to(cr, 20, 22);
    cairo_close_path(cr);
    (empty ? Color::Hex(0x9AA0A8) : Color::Hex(0xD9374B)).Use(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 34, 2);
    cairo_line_to(cr, 26, 2);
    cairo_line_to(cr, 20, 20);
    cairo_line_to(cr, 28, 22);
    cairo_close_path(cr);
    (empty ? Color::Hex(0xB8BDC4) : Color::Hex(0x2F6FD0)).Use(cr);
    cairo_fill(cr);
    Shapes::Circle(cr, 24, 31, 14);
    // The gradient spans the disc exactly, 31 - 14 = 17 to 31 + 14 = 45. Its colours derive from
    // the metal, so a new medal needs just one base colour.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 17, 0, 45);
    metal.Lighter(0.35).AddStop(g, 0);
    metal.AddStop(g, 0.6);
    metal.Darker(0.25).AddStop(g, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.5);
    metal.Darker(0.35).Use(cr);
    cairo_stroke(cr);
    Shapes::Star(cr, 24, 31, 8, 3.6);
    (empty ? Color::Hex(0xFFFFFF, 0.5) : metal.Lighter(0.55)).Use(cr);
    cairo_fill(cr);
}

void Crown(cairo_t* cr, const Color& c) {
    cairo_move_to(cr, 6, 36);
    cairo_line_to(cr, 4, 14);
    cairo_line_to(cr, 15, 24);
    cairo_line_to(cr, 24, 8);
    cairo_line_to(cr, 33, 24);
    cairo_line_to(cr, 44, 14);
    cairo_line_to(cr, 42, 36);
    cairo_close_path(cr);
    // The final true keeps the path for the stroke that follows; the calls without it are followed
    // by a new shape.
    Shapes::FillVertical(cr, 8, 36, c.Lighter(0.35), c.Darker(0.1), true);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    c.Darker(0.35).Use(cr);
    cairo_stroke(cr);
    // Starts at the crown's base line, y 36, and so covers the lower half of the outline there.
    Shapes::RoundedRect(cr, 6, 36, 36, 6, 2);
    c.Darker(0.2).Use(cr);
    cairo_fill(cr);
    Shapes::Circle(cr, 4, 13, 2.5);
    Shapes::Circle(cr, 24, 7, 2.8);
    Shapes::Circle(cr, 44, 13, 2.5);
    c.Lighter(0.5).Use(cr);
    cairo_fill(cr);
}

void StarIcon(cairo_t* cr, bool filled) {
    Shapes::Star(cr, 24, 25.5, 21, 9.5);
    if (filled) {
        Shapes::FillVertical(cr, 4, 46, kGold.Lighter(0.3), Color::Hex(0xF0A012), true);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        kGoldDark.Use(cr);
        cairo_stroke(cr);
        // A smaller, faint white star set up and to the left serves as the highlight.
        Shapes::Star(cr, 22, 22, 8, 3.5);
        Color::Hex(0xFFFFFF, 0.35).Use(cr);
        cairo_fill(cr);
    } else {
        // Both the fill and the rim are partly transparent, so the background shows through an
        // unearned star.
        Color::Hex(0x000000, 0.25).Use(cr);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.6);
        Color::Hex(0xFFFFFF, 0.6).Use(cr);
        cairo_stroke(cr);
    }
}

void Wand(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, -kPi / 4);
    Shapes::RoundedRect(cr, -3, -4, 6, 26, 2);
    Color::Hex(0x2A2238).Use(cr);
    cairo_fill(cr);
    Shapes::RoundedRect(cr, -3, -8, 6, 5, 1.5);
    Color::Hex(0xFFFFFF).Use(cr);
    cairo_fill(cr);
    // Still white: the colour from the tip above applies until the next Use.
    Shapes::RoundedRect(cr, -3, 18, 6, 4, 1.5);
    cairo_fill(cr);
    cairo_restore(cr);
    // Placed after the restore, so this star and the sparkles use plain grid coordinates and
    // ignore the stick's rotation.
    Shapes::Star(cr, 33, 14, 11, 4.5, 5, 0.3);
    Shapes::FillVertical(cr, 3, 25, kGold.Lighter(0.4), Color::Hex(0xF09A12), true);
    cairo_set_line_width(cr, 1.2);
    kGoldDark.Use(cr);
    cairo_stroke(cr);
    Color::Hex(0xFFF3B0).Use(cr);
    Shapes::Star(cr, 14, 8, 3.5, 1.2, 4);
    Shapes::Star(cr, 44, 30, 3.5, 1.2, 4);
    Shapes::Star(cr, 22, 4, 2.2, 0.8, 4);
    cairo_fill(cr);
}

// Each name becomes the sprite's name in the atlas, so renaming an entry changes what lookups must
// ask for. A painter should stay within 0 to 48 on both axes, line width included, because the
// surface ends there. A new glyph needs only a new entry.
std::vector<std::pair<std::string, Painter>> Glyphs() {
    return {
        {"icon_undo",
         [](cairo_t* cr) {
             // Angles grow clockwise here, so the arc runs from the left over the top and right to
             // just past the bottom, leaving the lower left open. The arrowhead covers its start
             // near (13, 25).
             cairo_arc(cr, 26, 27, 13, -kPi * 0.95, kPi * 0.6);
             Stroke(cr, 5);
             cairo_move_to(cr, 4, 19);
             cairo_line_to(cr, 18, 19);
             cairo_line_to(cr, 10, 32);
             cairo_close_path(cr);
             Fill(cr);
         }},
        {"icon_hint",
         [](cairo_t* cr) {
             // Runs from 135 to 405 degrees, three quarters of a circle, with the gap at the
             // bottom. The lines that follow close that gap into the bulb's neck.
             cairo_arc(cr, 24, 19, 13, kPi * 0.75, kPi * 2.25);
             cairo_line_to(cr, 30, 33);
             cairo_line_to(cr, 18, 33);
             cairo_close_path(cr);
             Fill(cr);
             Shapes::RoundedRect(cr, 18, 35, 12, 4, 1.5);
             Shapes::RoundedRect(cr, 19.5, 40.5, 9, 4, 1.5);
             Fill(cr);
         }},
        {"icon_auto",
         [](cairo_t* cr) {
             cairo_move_to(cr, 27, 3);
             cairo_line_to(cr, 10, 27);
             cairo_line_to(cr, 22, 27);
             cairo_line_to(cr, 19, 45);
             cairo_line_to(cr, 38, 19);
             cairo_line_to(cr, 26, 19);
             cairo_close_path(cr);
             Fill(cr);
         }},
        {"icon_new_game",
         [](cairo_t* cr) {
             // Only the back card is tilted, by about 14 degrees to the left. Restoring before the
             // stroke keeps the rotation away from the front card, which is filled over the
             // outline.
             cairo_save(cr);
             cairo_translate(cr, 20, 26);
             cairo_rotate(cr, -0.25);
             Shapes::RoundedRect(cr, -9, -13, 18, 26, 3);
             cairo_restore(cr);
             Stroke(cr, 3);
             Shapes::RoundedRect(cr, 21, 10, 19, 27, 3);
             Fill(cr);
             cairo_move_to(cr, 30.5, 17);
             cairo_line_to(cr, 30.5, 30);
             cairo_move_to(cr, 24, 23.5);
             cairo_line_to(cr, 37, 23.5);
             cairo_set_line_width(cr, 3.5);
             cairo_set_source_rgba(cr, 0, 0, 0, 0);
             // CLEAR removes what is under the stroke whatever the source colour, so the plus
             // becomes a hole. Stroke's round caps are still in force.
             cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
             cairo_stroke(cr);
             // Without this, later drawing on the same context would erase instead of paint.
             cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
         }},
        {"icon_theme",
         [](cairo_t* cr) {
             cairo_move_to(cr, 24, 5);
             cairo_curve_to(cr, 36, 5, 44, 13, 44, 23);
             cairo_curve_to(cr, 44, 31, 36, 31, 32, 31);
             cairo_curve_to(cr, 27, 31, 27, 36, 29, 39);
             cairo_curve_to(cr, 31, 43, 28, 44, 24, 44);
             cairo_curve_to(cr, 12, 44, 4, 35, 4, 24);
             cairo_curve_to(cr, 4, 13, 13, 5, 24, 5);
             cairo_close_path(cr);
             Fill(cr);
             cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
             // The first element names std::pair so that the type of the whole list can be
             // deduced. The four paint wells are collected and cut out with one fill.
             for (auto [x, y] : {std::pair{14.0, 18.0}, {23.0, 12.0}, {33.0, 16.0}, {13.0, 29.0}})
                 Shapes::Circle(cr, x, y, 3.6);
             cairo_fill(cr);
             cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
         }},
        {"icon_options",
         [](cairo_t* cr) {
             // Eight teeth stand 45 degrees apart and reach from radius 11 to 21. The disc of
             // radius 14 overlaps their inner ends by 3 units, so the fill shows no seams.
             for (int i = 0; i < 8; ++i) {
                 cairo_save(cr);
                 cairo_translate(cr, 24, 24);
                 cairo_rotate(cr, i * kPi / 4);
                 Shapes::RoundedRect(cr, -4.5, -21, 9, 10, 2);
                 cairo_restore(cr);
             }
             Shapes::Circle(cr, 24, 24, 14);
             Fill(cr);
             cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
             Shapes::Circle(cr, 24, 24, 6);
             cairo_fill(cr);
             cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
         }},
        {"icon_menu",
         [](cairo_t* cr) {
             for (double y : {13.0, 24.0, 35.0}) {
                 cairo_move_to(cr, 9, y);
                 cairo_line_to(cr, 39, y);
             }
             Stroke(cr, 5);
         }},
        {"icon_daily",
         [](cairo_t* cr) {
             Shapes::RoundedRect(cr, 6, 9, 36, 33, 5);
             Stroke(cr, 3.5);
             // The solid strip fills the top 9 units of the outlined page as its header.
             cairo_rectangle(cr, 6, 9, 36, 9);
             Fill(cr);
             for (double x : {15.0, 33.0}) {
                 cairo_move_to(cr, x, 4);
                 cairo_line_to(cr, x, 12);
             }
             Stroke(cr, 3.5);
             // Two rows of three day squares: x starts at 12, 21 and 30, and y at 23 and 31.
             for (int j = 0; j < 2; ++j)
                 for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 12 + i * 9, 23 + j * 8, 5, 5);
             Fill(cr);
         }},
        {"icon_statistics",
         [](cairo_t* cr) {
             // All three bars end on the same base line: 26 + 16, 14 + 28 and 6 + 36 all give 42.
             Shapes::RoundedRect(cr, 7, 26, 8, 16, 2);
             Shapes::RoundedRect(cr, 20, 14, 8, 28, 2);
             Shapes::RoundedRect(cr, 33, 6, 8, 36, 2);
             Fill(cr);
         }},
        {"icon_close",
         [](cairo_t* cr) {
             cairo_move_to(cr, 12, 12);
             cairo_line_to(cr, 36, 36);
             cairo_move_to(cr, 36, 12);
             cairo_line_to(cr, 12, 36);
             Stroke(cr, 5.5);
         }},
        {"icon_arrow_up", [](cairo_t* cr) { Arrow(cr, 0); }},
        {"icon_arrow_down", [](cairo_t* cr) { Arrow(cr, kPi); }},
        {"icon_arrow_left", [](cairo_t* cr) { Arrow(cr, -kPi / 2); }},
        {"icon_arrow_right", [](cairo_t* cr) { Arrow(cr, kPi / 2); }},
        {"icon_replay",
         [](cairo_t* cr) {
             // Sweeps clockwise from -54 to 261 degrees, which leaves a gap of 45 degrees near the
             // top. The arrowhead covers the start of the arc near (33, 13).
             cairo_arc(cr, 24, 25, 15, -kPi * 0.3, kPi * 1.45);
             Stroke(cr, 5);
             cairo_move_to(cr, 44, 6);
             cairo_line_to(cr, 43, 22);
             cairo_line_to(cr, 29, 15);
             cairo_close_path(cr);
             Fill(cr);
         }},
        {"icon_share",
         [](cairo_t* cr) {
             // The lines run between the centres of the three discs, which are filled afterwards
             // and hide the line ends.
             cairo_move_to(cr, 34, 12);
             cairo_line_to(cr, 14, 24);
             cairo_line_to(cr, 34, 36);
             Stroke(cr, 3.5);
             Shapes::Circle(cr, 34, 12, 6.5);
             Shapes::Circle(cr, 14, 24, 6.5);
             Shapes::Circle(cr, 34, 36, 6.5);
             Fill(cr);
         }},
        {"icon_play",
         [](cairo_t* cr) {
             cairo_move_to(cr, 15, 8);
             cairo_line_to(cr, 40, 24);
             cairo_line_to(cr, 15, 40);
             cairo_close_path(cr);
             // The round-joined stroke in the same white softens the corners and grows the
             // triangle by 2 units on each side.
             cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
             cairo_set_line_width(cr, 4);
             kWhite.Use(cr);
             cairo_fill_preserve(cr);
             cairo_stroke(cr);
         }},
        {"icon_video",
         [](cairo_t* cr) {
             Shapes::RoundedRect(cr, 4, 12, 28, 24, 5);
             Fill(cr);
             cairo_move_to(cr, 34, 20);
             cairo_line_to(cr, 44, 13);
             cairo_line_to(cr, 44, 35);
             cairo_line_to(cr, 34, 28);
             cairo_close_path(cr);
             Fill(cr);
         }},
        {"icon_lock",
         [](cairo_t* cr) {
             cairo_arc(cr, 24, 19, 9, kPi, 2 * kPi);
             cairo_line_to(cr, 33, 23);
             // The left leg is its own sub-path because the arc begins at that leg's top. Round
             // caps hide the joint, and the body, starting at y 22, covers both feet.
             cairo_move_to(cr, 15, 23);
             cairo_line_to(cr, 15, 19);
             Stroke(cr, 4.5);
             Shapes::RoundedRect(cr, 9, 22, 30, 22, 4);
             Fill(cr);
             // The keyhole is cut after the body is filled, a circle and a slot in a single
             // clearing fill.
             cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
             Shapes::Circle(cr, 24, 31, 3.2);
             cairo_rectangle(cr, 22.6, 31, 2.8, 7);
             cairo_fill(cr);
             cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
         }},
        {"icon_check",
         [](cairo_t* cr) {
             cairo_move_to(cr, 9, 25);
             cairo_line_to(cr, 20, 36);
             cairo_line_to(cr, 40, 13);
             Stroke(cr, 6);
         }},
        {"icon_info",
         [](cairo_t* cr) {
             Shapes::Circle(cr, 24, 24, 19);
             Stroke(cr, 3.5);
             Shapes::Circle(cr, 24, 14.5, 3);
             Shapes::RoundedRect(cr, 21.5, 20, 5, 16, 2);
             Fill(cr);
         }},
        {"icon_sound_on",
         [](cairo_t* cr) {
             Speaker(cr);
             cairo_arc(cr, 24, 24, 9, -kPi / 3.5, kPi / 3.5);
             // Starts the outer wave afresh; otherwise cairo_arc would draw a line from the end of
             // the inner one.
             cairo_new_sub_path(cr);
             cairo_arc(cr, 24, 24, 16, -kPi / 3.5, kPi / 3.5);
             Stroke(cr, 3.5);
         }},
        {"icon_sound_off",
         [](cairo_t* cr) {
             Speaker(cr);
             cairo_move_to(cr, 30, 18);
             cairo_line_to(cr, 42, 30);
             cairo_move_to(cr, 42, 18);
             cairo_line_to(cr, 30, 30);
             Stroke(cr, 3.5);
         }},
        {"icon_music_on", [](cairo_t* cr) { Note(cr); }},
        {"icon_music_off",
         [](cairo_t* cr) {
             Note(cr);
             Slash(cr);
         }},
        {"icon_home",
         [](cairo_t* cr) {
             // The roof is a separate thick stroke over the walls. The doorway, x 20 to 28, is a
             // notch in the wall's contour, so no clearing is needed.
             cairo_move_to(cr, 4, 24);
             cairo_line_to(cr, 24, 6);
             cairo_line_to(cr, 44, 24);
             Stroke(cr, 4.5);
             cairo_move_to(cr, 10, 22);
             cairo_line_to(cr, 10, 42);
             cairo_line_to(cr, 20, 42);
             cairo_line_to(cr, 20, 31);
             cairo_line_to(cr, 28, 31);
             cairo_line_to(cr, 28, 42);
             cairo_line_to(cr, 38, 42);
             cairo_line_to(cr, 38, 22);
             cairo_line_to(cr, 24, 10);
             cairo_close_path(cr);
             Fill(cr);
         }},
    };
}

// Works like Glyphs, except that the painters set their own colours. The medals share one routine
// and differ in metal and the empty flag; the fx sprites are plain white.
std::vector<std::pair<std::string, Painter>> Badges() {
    return {
        {"icon_medals_small", [](cairo_t* cr) { Medal(cr, Color::Hex(0xB8BDC4), true); }},
        {"icon_medals_1_small", [](cairo_t* cr) { Medal(cr, Color::Hex(0xCD7F32), false); }},
        {"icon_medals_2_small", [](cairo_t* cr) { Medal(cr, Color::Hex(0xC9CED6), false); }},
        {"icon_medals_3_small", [](cairo_t* cr) { Medal(cr, Color::Hex(0xF2C12E), false); }},
        {"icon_crown", [](cairo_t* cr) { Crown(cr, kGold); }},
        {"icon_crown_gray", [](cairo_t* cr) { Crown(cr, Color::Hex(0xA7ADB5)); }},
        {"icon_star", [](cairo_t* cr) { StarIcon(cr, true); }},
        {"icon_star_empty", [](cairo_t* cr) { StarIcon(cr, false); }},
        {"icon_wand", [](cairo_t* cr) { Wand(cr); }},
        {"icon_coin",
         [](cairo_t* cr) {
             Shapes::Circle(cr, 24, 24, 20);
             Shapes::FillVertical(cr, 4, 44, kGold.Lighter(0.3), Color::Hex(0xE08E0B), true);
             cairo_set_line_width(cr, 2);
             kGoldDark.Use(cr);
             cairo_stroke(cr);
             Shapes::Circle(cr, 24, 24, 14);
             cairo_set_line_width(cr, 1.5);
             // The inner ring is partly transparent, so the coin's gradient tints it.
             kGoldDark.Alpha(0.7).Use(cr);
             cairo_stroke(cr);
             Shapes::Star(cr, 24, 24.5, 9, 4);
             Color::Hex(0xFFF0B0).Use(cr);
             cairo_fill(cr);
         }},
        {"icon_gift",
         [](cairo_t* cr) {
             Shapes::RoundedRect(cr, 7, 21, 34, 23, 3);
             Color::Hex(0xE23A4E).Use(cr);
             cairo_fill(cr);
             Shapes::RoundedRect(cr, 4, 14, 40, 9, 3);
             Color::Hex(0xF0556A).Use(cr);
             cairo_fill(cr);
             cairo_rectangle(cr, 20.5, 14, 7, 30);
             kGold.Use(cr);
             cairo_fill(cr);
             // Both bow loops start and close at the knot (24, 14), and they are filled with the
             // ribbon's gold, which is still the current colour.
             cairo_move_to(cr, 24, 14);
             cairo_curve_to(cr, 14, 2, 6, 8, 12, 14);
             cairo_close_path(cr);
             cairo_move_to(cr, 24, 14);
             cairo_curve_to(cr, 34, 2, 42, 8, 36, 14);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"icon_trophy",
         [](cairo_t* cr) {
             cairo_move_to(cr, 12, 6);
             cairo_line_to(cr, 36, 6);
             cairo_curve_to(cr, 36, 22, 31, 28, 24, 29);
             cairo_curve_to(cr, 17, 28, 12, 22, 12, 6);
             cairo_close_path(cr);
             Shapes::FillVertical(cr, 6, 29, kGold.Lighter(0.3), Color::Hex(0xE08E0B));
             // The handles are half circles opening towards the cup, the left through 180 degrees
             // and the right through 0. The new sub-path keeps a line from being drawn between
             // them.
             cairo_arc(cr, 12, 14, 6, kPi / 2, kPi * 1.5);
             cairo_new_sub_path(cr);
             cairo_arc(cr, 36, 14, 6, -kPi / 2, kPi / 2);
             cairo_set_line_width(cr, 3);
             kGold.Use(cr);
             cairo_stroke(cr);
             cairo_rectangle(cr, 21, 28, 6, 8);
             Shapes::RoundedRect(cr, 13, 36, 22, 7, 2);
             kGoldDark.Use(cr);
             cairo_fill(cr);
         }},
        {"badge_red",
         [](cairo_t* cr) {
             Shapes::Circle(cr, 24, 24, 20);
             Color::Hex(0xE8344A).Use(cr);
             cairo_fill_preserve(cr);
             cairo_set_line_width(cr, 3);
             kWhite.Use(cr);
             cairo_stroke(cr);
         }},
        {"fx_star",
         [](cairo_t* cr) {
             Shapes::Star(cr, 24, 24, 22, 7, 4);
             kWhite.Use(cr);
             cairo_fill(cr);
         }},
        {"fx_glow",
         [](cairo_t* cr) {
             // Opacity falls from 1 at the centre to 0.55 at 8.4 units and 0 at 24. Past the last
             // stop the gradient stays clear, so painting the whole surface leaves the corners
             // empty.
             cairo_pattern_t* g = cairo_pattern_create_radial(24, 24, 0, 24, 24, 24);
             cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
             cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0.55);
             cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
             cairo_set_source(cr, g);
             cairo_paint(cr);
             cairo_pattern_destroy(g);
         }},
        {"fx_confetti",
         [](cairo_t* cr) {
             Shapes::RoundedRect(cr, 16, 8, 16, 32, 3);
             kWhite.Use(cr);
             cairo_fill(cr);
         }},
    };
}

// The size is cut to whole pixels: scale 2 gives 96, while 1.3 gives 62.4 and so 62. A separate
// surface for each sprite means no clip, operator or line style can leak between painters.
void AddAll(AtlasPacker& atlas, double scale, const std::vector<std::pair<std::string, Painter>>& list) {
    const int px = static_cast<int>(48 * scale);
    for (const auto& [name, paint] : list) {
        Sprite s{name, std::make_unique<Surface>(px, px)};
        cairo_scale(s.image->Cr(), scale, scale);
        paint(s.image->Cr());
        // The sprite owns its surface through a unique_ptr, so it is moved in and must not be used
        // afterwards.
        atlas.Add(std::move(s));
    }
}

}  // namespace

// The scale is in pixels per grid unit. At scale 2 the two tables give 96-pixel sprites and the
// separate wand 192. Its different name keeps it apart from the icon_wand entry drawn by the same
// routine.
void IconArt::AddTo(AtlasPacker& atlas, double scale) {
    AddAll(atlas, scale, Glyphs());
    AddAll(atlas, scale, Badges());
    // The wand flies over the table at card scale: a larger copy keeps it sharp.
    AddAll(atlas, scale * 2, {{"g_magic_wand", [](cairo_t* cr) { Wand(cr); }}});
}

}  // namespace artgen
