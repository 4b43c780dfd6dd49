/*
 * Owns a cairo image and the one context that draws on it, lending both out as raw pointers that
 * callers must not destroy.
 */
#pragma once
// An ARGB image with its drawing context; both are released together.

#include <cairo.h>

#include <memory>
#include <string>

namespace artgen {

class Surface {
  public:
    Surface(int width, int height);

    [[nodiscard]] cairo_t* Cr() const { return cr_.get(); }
    [[nodiscard]] cairo_surface_t* Raw() const { return surface_.get(); }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    bool WritePng(const std::string& path) const;

  private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    int width_;
    int height_;
    // Must stay declared before cr_: the context is created on this surface, and members are
    // destroyed in reverse order.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    std::unique_ptr<cairo_t, ContextDeleter> cr_;
};

}  // namespace artgen
