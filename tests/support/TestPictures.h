#pragma once
// Pictures made on the spot with SDL_image, so every byte a test serves is known.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

namespace testing_support {

// A PNG of w x h pixels; `noise` makes it compress badly, so it is large.
inline std::string PngBytes(int w, int h, bool noise = false) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    Uint32 state = 12345;
    for (int i = 0; i < w * h; ++i) {
        state = state * 1664525u + 1013904223u;
        pixels[i] = noise ? state : 0xFF336699u;
    }
    std::string bytes;
    SDL_RWops* out = SDL_AllocRW();
    out->hidden.unknown.data1 = &bytes;
    out->size = [](SDL_RWops*) -> Sint64 { return -1; };
    out->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    out->close = [](SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    };
    IMG_SavePNG_RW(surface, out, 1);
    SDL_FreeSurface(surface);
    return bytes;
}

// A small PNG whose header declares another size (the pixel data is left as it was).
inline std::string PngDeclaring(std::uint32_t w, std::uint32_t h) {
    std::string bytes = PngBytes(4, 4);
    for (int i = 0; i < 4; ++i) {
        bytes[std::size_t(16 + i)] = char((w >> (24 - 8 * i)) & 0xFF);
        bytes[std::size_t(20 + i)] = char((h >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

}  // namespace testing_support
