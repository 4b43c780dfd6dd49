/*
 * Composes a theme's list picture from two finished sprites and a face drawn here. The layers go
 * on from bottom to top: background, tilted back, tilted face, white frame. Everything but the
 * frame is clipped to a rounded rectangle, and each card is placed inside its own save and restore
 * so its tilt does not leak into the next layer.
 */
#include "ThumbnailArt.h"

#include "CourtArt.h"
#include "Shapes.h"

#include <cstdio>

namespace artgen {
namespace {

void Paint(cairo_t* cr, const Surface& img, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Dividing by the image's pixel size makes w and h the drawn size, whatever resolution the
    // sprite was made in.
    cairo_scale(cr, w / img.Width(), h / img.Height());
    cairo_set_source_surface(cr, img.Raw(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CardShadow(cairo_t* cr, double w, double h) {
    Shapes::RoundedRect(cr, 1.5, 2.5, w, h, 6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
}

// Themes 1-5 and 11-15 use the picture faces.
bool PictureFaces(int number) {
    return number <= 5 || (number >= 11 && number <= 15);
}

}  // namespace

Sprite ThumbnailArt::Make(int number, const Sprite& background, const Sprite& back) {
    char name[48];
    std::snprintf(name, sizeof name, "img_skin_thumbnails_0%02d_medium", number);
    Sprite s{name, std::make_unique<Surface>(static_cast<int>(kWidth * kPixelScale),
                                             static_cast<int>(kHeight * kPixelScale))};
    cairo_t* cr = s.image->Cr();
    cairo_scale(cr, kPixelScale, kPixelScale);
    cairo_save(cr);
    Shapes::RoundedRect(cr, 0, 0, kWidth, kHeight, 14);
    cairo_clip(cr);
    Paint(cr, *background.image, 0, 0, kWidth, kHeight);

    // Cards keep a 90 x 130 shape, so a width of 64 gives a height of about 92.4.
    const double cw = 64, ch = cw * 130 / 90;
    // The back, tilted to the left.
    cairo_save(cr);
    cairo_translate(cr, 52, 108);
    cairo_rotate(cr, -0.22);
    // Stepping back half a card after the rotation makes the card turn about its centre, at (52,
    // 108).
    cairo_translate(cr, -cw / 2, -ch / 2);
    CardShadow(cr, cw, ch);
    Paint(cr, *back.image, 0, 0, cw, ch);
    cairo_restore(cr);

    // A face in the theme's style, tilted to the right.
    cairo_save(cr);
    cairo_translate(cr, 92, 116);
    cairo_rotate(cr, 0.16);
    cairo_translate(cr, -cw / 2, -ch / 2);
    CardShadow(cr, cw, ch);
    Shapes::RoundedRect(cr, 0, 0, cw, ch, 5);
    Color::Hex(0xFDFDFB).Use(cr);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.6);
    Color::Hex(0xB9BCC4).Use(cr);
    cairo_stroke(cr);
    // One unit of a 90-wide card, about 0.71 here; the face is laid out in these units.
    const double u = cw / 90;
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 30 * u);
    Color::Hex(0xDC1E3C).Use(cr);
    cairo_move_to(cr, 5 * u, 30 * u);
    cairo_show_text(cr, PictureFaces(number) ? "K" : "A");
    Shapes::Suit(cr, 2, 74 * u, 17 * u, 20 * u);
    cairo_fill(cr);
    if (PictureFaces(number)) {
        cairo_save(cr);
        cairo_translate(cr, 5 * u, 36 * u);
        CourtArt::Draw(cr, 2, 13, u);
        cairo_restore(cr);
    } else {
        Shapes::Suit(cr, 2, 45 * u, 84 * u, 54 * u);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Drops the rounded clip but keeps the pixel scale, which was set before the save.
    cairo_restore(cr);

    // Frame.
    Shapes::RoundedRect(cr, 1.5, 1.5, kWidth - 3, kHeight - 3, 13);
    cairo_set_line_width(cr, 3);
    Color::Hex(0xFFFFFF, 0.9).Use(cr);
    cairo_stroke(cr);
    return s;
}

}  // namespace artgen
