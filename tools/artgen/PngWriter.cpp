/*
 * Turns a cairo image into a PNG file through libpng, one row at a time. Write opens the file,
 * writes the header, converts the rows with ToRgba into one reused buffer and ends the stream, an
 * order the format dictates. A false result can leave a partial file behind.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace artgen {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA bytes.
void ToRgba(const std::uint8_t* src, int width, std::vector<std::uint8_t>& row) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, src + x * 4, 4);
        const std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Alpha 0 would divide by zero and alpha 255 needs no change. Adding a / 2 rounds to
        // nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        if (a != 0 && a != 255) {
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        row[x * 4 + 0] = static_cast<std::uint8_t>(r);
        row[x * 4 + 1] = static_cast<std::uint8_t>(g);
        row[x * 4 + 2] = static_cast<std::uint8_t>(b);
        row[x * 4 + 3] = static_cast<std::uint8_t>(a);
    }
}

}  // namespace

bool PngWriter::Write(const Surface& surface, const std::string& path, int compressionLevel) {
    cairo_surface_flush(surface.Raw());
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // With no handlers given, libpng reports an error by jumping back here, so this must come
    // before the calls that write.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, surface.Width(), surface.Height(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto* data = cairo_image_surface_get_data(surface.Raw());
    const int stride = cairo_image_surface_get_stride(surface.Raw());
    std::vector<std::uint8_t> row(static_cast<size_t>(surface.Width()) * 4);
    for (int y = 0; y < surface.Height(); ++y) {
        // Rows are stepped by stride, which may exceed width * 4.
        ToRgba(data + static_cast<size_t>(y) * stride, surface.Width(), row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may first reach the disk here, so a failed write still turns into false.
    return std::fflush(file.get()) == 0;
}

}  // namespace artgen
