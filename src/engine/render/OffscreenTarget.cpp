/*
 * Draws without a window, through a software renderer whose target is a texture, and saves what a
 * renderer shows as a PNG. Resize makes that texture the current target and leaves it so; PixelAt
 * and SavePng read whatever target is current, so they depend on nobody having switched it.
 * SavePng and SaveRendererPng differ in where the size comes from and share the same path from
 * pixels to file.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {

// IMG_SavePNG does not look at whether the file could be flushed and closed, so a full disk (or
// /dev/full) would pass for a written picture. The file is ours here, and its close is checked.
bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // SDL_FALSE leaves `out` open when the stream is closed, so that the flush and close below can
    // be checked here.
    SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
    bool ok = stream && IMG_SavePNG_RW(surface, stream, 0) == 0;
    if (!ok) error = "cannot write " + file.string() + ": " + SDL_GetError();
    if (stream) SDL_RWclose(stream);
    const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
    // Kept because fclose may overwrite errno; the message then names the flush error if flushing
    // failed, otherwise the close error.
    const int savedErrno = errno;
    const bool closed = std::fclose(out) == 0;
    // An earlier encoding error keeps its own message.
    if (ok && !(flushed && closed)) {
        error = "cannot write " + file.string() + ": " + std::strerror(flushed ? errno : savedErrno);
        ok = false;
    }
    return ok;
}

// What the renderer's current target shows, w x h from the top left, written as a PNG.
bool SavePicture(SDL_Renderer* renderer, int w, int h, const std::filesystem::path& file,
                 std::string& error) {
    // The null rectangle below reads the whole target, so w and h must be its full size or the
    // pixels would not fit this surface.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the picture: ") + SDL_GetError();
    ok = ok && WritePng(shot, file, error);
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height) {
    // A software renderer needs a surface to exist; one pixel will do, since drawing goes to the
    // texture Resize creates.
    base_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (base_) renderer_ = SDL_CreateSoftwareRenderer(base_);
    if (!renderer_) {
        Log::Error(std::string("cannot create the offscreen renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Resize(width, height);
}

// The order follows the dependencies: the texture belongs to the renderer, and the renderer draws
// on the base surface without owning it.
OffscreenTarget::~OffscreenTarget() {
    if (screen_) SDL_DestroyTexture(screen_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (base_) SDL_FreeSurface(base_);
}

void OffscreenTarget::Resize(int width, int height) {
    // An unchanged size returns early and keeps the picture; a real resize starts from an empty
    // one.
    if (!renderer_ || (screen_ && width_ == width && height_ == height)) return;
    SDL_Texture* screen =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    // The new texture is in place before the old one is destroyed, so a failure here leaves the
    // previous picture and size in use.
    if (!screen || SDL_SetRenderTarget(renderer_, screen) != 0) {
        Log::Error(std::string("cannot create the offscreen picture: ") + SDL_GetError());
        if (screen) SDL_DestroyTexture(screen);
        return;
    }
    if (screen_) SDL_DestroyTexture(screen_);
    screen_ = screen;
    width_ = width;
    height_ = height;
    // A new texture's content is undefined, so it is cleared to fully transparent.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
}

SDL_Color OffscreenTarget::PixelAt(int x, int y) const {
    if (!screen_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return {0, 0, 0, 0};
    // ARGB8888 holds alpha in the top byte, while SDL_Color lists it last: 0x80FF4000 becomes red
    // 255, green 64, blue 0, alpha 128.
    return {Uint8(pixel >> 16), Uint8(pixel >> 8), Uint8(pixel), Uint8(pixel >> 24)};
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file, std::string& error) const {
    if (!screen_) {
        error = "cannot write " + file.string() + ": nothing drawn";
        return false;
    }
    return SavePicture(renderer_, width_, height_, file, error);
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0;
    // Asks for the output size in pixels, which can differ from the window's size on high-DPI
    // displays.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        error = SDL_GetError();
        return false;
    }
    return SavePicture(renderer, w, h, file, error);
}

}  // namespace engine
