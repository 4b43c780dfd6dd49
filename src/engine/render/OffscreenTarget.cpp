#include "engine/render/OffscreenTarget.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) {
    Create(width, height);
}

OffscreenTarget::~OffscreenTarget() {
    Destroy();
}

void OffscreenTarget::Create(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("cannot create the offscreen renderer: ") + SDL_GetError());
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void OffscreenTarget::Destroy() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
}

void OffscreenTarget::Resize(int width, int height) {
    if (surface_ && surface_->w == width && surface_->h == height) return;
    Destroy();
    Create(width, height);
}

SDL_Color OffscreenTarget::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    SDL_Color c{};
    SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

namespace {

// IMG_SavePNG does not look at whether the file could be flushed and closed, so a full disk (or
// /dev/full) would pass for a written picture. The file is ours here, and its close is checked.
bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
    bool ok = stream && IMG_SavePNG_RW(surface, stream, 0) == 0;
    if (!ok) error = "cannot write " + file.string() + ": " + SDL_GetError();
    if (stream) SDL_RWclose(stream);
    const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
    const int savedErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (ok && !(flushed && closed)) {
        error = "cannot write " + file.string() + ": " + std::strerror(flushed ? errno : savedErrno);
        ok = false;
    }
    return ok;
}

}  // namespace

bool OffscreenTarget::SavePng(const std::filesystem::path& file, std::string& error) const {
    if (!surface_) {
        error = "cannot write " + file.string() + ": nothing drawn";
        return false;
    }
    return WritePng(surface_, file, error);
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the window: ") + SDL_GetError();
    ok = ok && WritePng(shot, file, error);
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
