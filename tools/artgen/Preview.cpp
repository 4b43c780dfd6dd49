/*
 * Composes contact sheets from sprites looked up by name, for checking the art by eye. Write makes
 * the card sheet, then the theme sheet; both fetch sprites with Find and paint them through Draw,
 * while DrawCard stacks the parts of a single card and tints its symbols. Sheet positions are
 * pixels, and card measures are units multiplied by px. Painting order is stacking order, so
 * shadows come before faces and faces before symbols. A missing sprite leaves a gap and a line on
 * stderr instead of stopping the run.
 */
#include "Preview.h"

#include "CardArt.h"
#include "Shapes.h"
#include "UiArt.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace artgen {

const Sprite* Preview::Find(const AtlasPacker& atlas, const std::string& name) {
    for (const auto& s : atlas.Sprites())
        if (s.name == name) return &s;
    std::fprintf(stderr, "artgen preview: no sprite %s\n", name.c_str());
    return nullptr;
}

void Preview::Draw(cairo_t* cr, const Sprite& s, double x, double y, double w, double h, double borderScale) {
    const double sw = s.image->Width(), sh = s.image->Height();
    if (!s.IsNineSlice()) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, w / sw, h / sh);
        cairo_set_source_surface(cr, s.image->Raw(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
    // Cut lines in the image and in the target, three slices each way. A 36 pixel border at
    // borderScale 0.5 takes 18 in the target, so a rect 90 wide keeps 54 for the middle.
    const double srcX[4] = {0, double(s.border.l), sw - s.border.r, sw};
    const double srcY[4] = {0, double(s.border.t), sh - s.border.b, sh};
    const double dstX[4] = {x, x + s.border.l * borderScale, x + w - s.border.r * borderScale, x + w};
    const double dstY[4] = {y, y + s.border.t * borderScale, y + h - s.border.b * borderScale, y + h};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double dw = dstX[i + 1] - dstX[i], dh = dstY[j + 1] - dstY[j];
            const double cw = srcX[i + 1] - srcX[i], ch = srcY[j + 1] - srcY[j];
            // A zero border gives an empty slice, and a rect smaller than its two borders a
            // negative middle. Both are skipped, as a zero scale would put the cairo context into
            // an error state and stop later drawing.
            if (dw <= 0 || dh <= 0 || cw <= 0 || ch <= 0) continue;
            cairo_save(cr);
            cairo_rectangle(cr, dstX[i], dstY[j], dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, dstX[i], dstY[j]);
            cairo_scale(cr, dw / cw, dh / ch);
            cairo_set_source_surface(cr, s.image->Raw(), -srcX[i], -srcY[j]);
            // Without padding, a stretched slice at the image edge would blend with transparent
            // pixels and fade.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
}

void Preview::DrawTinted(cairo_t* cr, const Sprite& s, double x, double y, double w, double h,
                         const Color& tint) {
    // Multiply like the renderer's colour modulation: colour = sprite * tint, alpha kept.
    Surface tinted(s.image->Width(), s.image->Height());
    cairo_t* t = tinted.Cr();
    cairo_set_source_surface(t, s.image->Raw(), 0, 0);
    cairo_paint(t);
    // Multiply also lays the tint on transparent pixels, so the sprite is used again below as a
    // mask that cuts the result back to its alpha. This needs a separate surface, since the mask
    // step would wipe the sheet around the sprite.
    cairo_set_operator(t, CAIRO_OPERATOR_MULTIPLY);
    tint.Use(t);
    cairo_paint(t);
    cairo_set_operator(t, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_surface(t, s.image->Raw(), 0, 0);
    cairo_paint(t);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / s.image->Width(), h / s.image->Height());
    cairo_set_source_surface(cr, tinted.Raw(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Preview::DrawCard(cairo_t* cr, const AtlasPacker& card, int suit, int rank, int style, double x,
                       double y, double px) {
    const double k = px / CardArt::kScale;
    auto at = [&](const char* name) { return Find(card, name); };
    // The shadow reaches past the 90 x 130 card by 4 units at the sides, 2 above and 6 below.
    if (auto* s = at("card_shadow")) Draw(cr, *s, x - 4 * px, y - 2 * px, 98 * px, 138 * px, k);
    if (auto* s = at("card_face")) Draw(cr, *s, x, y, 90 * px, 130 * px, k);
    // Odd suits are dark and even ones red, matching the numbering in Shapes::Suit.
    const Color tint = suit % 2 ? Color::Hex(0x0A0A14) : Color::Hex(0xDC1E3C);
    const std::string sfx = std::to_string(suit);
    if (auto* s = Find(card, "card_num_s1_" + std::to_string(rank)))
        DrawTinted(cr, *s, x + 3 * px, y + 3 * px, 24 * px, 24 * px, tint);
    if (auto* s = Find(card, "card_color_s1_" + sfx + "_small"))
        DrawTinted(cr, *s, x + 7 * px, y + 28 * px, 16 * px, 16 * px, tint);
    // Court pictures carry their own colours and aren't tinted: suit 2 with rank 12 looks up
    // card_color_s2_2_12. Rank 10, or style 1, gets the big suit symbol instead.
    if (style == 2 && rank > 10) {
        if (auto* s = Find(card, "card_color_s2_" + sfx + "_" + std::to_string(rank)))
            Draw(cr, *s, x + 9.5 * px, y + 46 * px, 71 * px, 80 * px, k);
    } else if (auto* s = Find(card, "card_color_s1_" + sfx + "_big")) {
        DrawTinted(cr, *s, x + 18 * px, y + 57 * px, 54 * px, 54 * px, tint);
    }
}

void Preview::Cards(const AtlasPacker& card, const AtlasPacker& ui, const std::string& path) {
    const double px = 1.2;
    const int cw = 96, ch = 140;  // card pitch in units
    // Thirteen columns of 115.2 pixels and 6.4 rows of 168, plus a margin of 10 on both sides,
    // give 1517 x 1095 after truncation.
    Surface sheet(static_cast<int>(13 * cw * px + 20), static_cast<int>(6.4 * ch * px + 20));
    cairo_t* cr = sheet.Cr();
    Color::Hex(0x1F6B45).Use(cr);
    cairo_paint(cr);
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            DrawCard(cr, card, suit, rank, 1, 10 + (rank - 1) * cw * px, 10 + (suit - 1) * ch * px, px);
    // The style 2 pictures fill columns 0 to 11 of the fifth row, which leaves the last column
    // free for the fan.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 11; rank <= 13; ++rank)
            DrawCard(cr, card, suit, rank, 2, 10 + ((suit - 1) * 3 + rank - 11) * cw * px, 10 + 4 * ch * px,
                     px);
    // A fanned column, as on the table.
    for (int i = 0; i < 5; ++i) {
        const double x = 10 + 12 * cw * px, y = 10 + 4 * ch * px + i * 32 * px;
        if (i < 2) {
            if (auto* s = Find(card, "card_shadow"))
                Draw(cr, *s, x - 4 * px, y - 2 * px, 98 * px, 138 * px, px / 4);
            if (auto* s = Find(ui, "g_card_back_a_small_1")) Draw(cr, *s, x, y, 90 * px, 130 * px, px / 2);
        } else {
            DrawCard(cr, card, (i % 2) ? 2 : 1, 14 - i, 2, x, y, px);
        }
    }
    // A draw-three waste: each older card shows a third of its width.
    const int waste[3][2] = {{1, 10}, {2, 12}, {4, 10}};
    for (int i = 0; i < 3; ++i)
        DrawCard(cr, card, waste[i][0], waste[i][1], 2, 10 + i * 30 * px, 10 + 5 * ch * px, px);
    sheet.WritePng(path);
}

void Preview::Themes(const AtlasPacker& card, const AtlasPacker& ui, const AtlasPacker& bg,
                     const std::string& path) {
    (void)card;
    const int cols = 11, rows = 4;
    const double tw = 120, th = 213;  // a table background per theme, with its back and thumbnail
    // The four tile rows end at 892 pixels; the 240 below them hold four strip rows of 60.
    Surface sheet(static_cast<int>(cols * (tw + 8) + 8), static_cast<int>(rows * (th + 8) + 8 + 240));
    cairo_t* cr = sheet.Cr();
    Color::Hex(0x202228).Use(cr);
    cairo_paint(cr);
    for (int n = 1; n <= 44; ++n) {
        // n starts at 1, so theme 12 lands in the first column of the second row, at x 8, y 229.
        const double x = 8 + ((n - 1) % cols) * (tw + 8), y = 8 + ((n - 1) / cols) * (th + 8);
        char name[32];
        std::snprintf(name, sizeof name, "Bg%02d", n);
        if (auto* s = Find(bg, name)) Draw(cr, *s, x, y, tw, th, 1);
        if (auto* s = Find(ui, "g_card_back_a_small_" + std::to_string(n)))
            Draw(cr, *s, x + 8, y + 40, 54, 78, 0.3);
        std::snprintf(name, sizeof name, "img_skin_thumbnails_0%02d_medium", n);
        if (auto* s = Find(ui, name)) Draw(cr, *s, x + 64, y + 128, 48, 72, 0.3);
    }
    // Icons and panels strip.
    double x = 8, y = 8 + rows * (th + 8);
    for (const auto& s : ui.Sprites()) {
        if (s.name.rfind("g_card_back", 0) == 0 || s.name.rfind("img_skin", 0) == 0) continue;
        const double w = s.image->Width() * 0.5, h = s.image->Height() * 0.5;
        // Nine-slices are widened to at least 90 so that their stretching can be seen.
        const double dw = s.IsNineSlice() ? std::max(w, 90.0) : w;
        if (x + dw > sheet.Width() - 8) {
            x = 8;
            y += 60;
        }
        Draw(cr, s, x, y, dw, h, 0.5);
        x += dw + 8;
    }
    sheet.WritePng(path);
}

void Preview::Write(const AtlasPacker& card, const AtlasPacker& ui, const AtlasPacker& bg,
                    const std::string& dir) {
    Cards(card, ui, dir + "/cards.png");
    Themes(card, ui, bg, dir + "/themes.png");
}

}  // namespace artgen
