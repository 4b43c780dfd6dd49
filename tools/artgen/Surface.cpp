/*
 * Allocates a 32-bit ARGB cairo image with a context drawing on it, and saves it as PNG.
 */
#include "Surface.h"

namespace artgen {

Surface::Surface(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_BEST);
}

bool Surface::WritePng(const std::string& path) const {
    // Drawing still pending must reach the image first.
    cairo_surface_flush(surface_.get());
    return cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace artgen
