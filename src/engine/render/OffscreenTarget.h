#pragma once
// A software renderer drawing into memory: the headless runner's screen and the tests' canvas.
// The renderer draws into a target texture, so a new size (a simulated turn) swaps only that texture:
// the renderer and every texture made on it live on, as they do in a resized window.

#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

class OffscreenTarget {
  public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    [[nodiscard]] bool ok() const { return renderer_ != nullptr; }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // A new, cleared picture of that size to draw on (a simulated rotation); the renderer stays.
    void Resize(int width, int height);
    // RGBA of one pixel, origin top left.
    [[nodiscard]] SDL_Color PixelAt(int x, int y) const;
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

  private:
    SDL_Surface* base_ = nullptr;  // the renderer's own surface; drawing goes to screen_
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* screen_ = nullptr;
    int width_ = 0, height_ = 0;
};

// Writes what an SDL renderer shows to a PNG file.
bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

}  // namespace engine
