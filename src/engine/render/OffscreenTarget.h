#pragma once
// A software renderer drawing into memory: the headless runner's screen and the tests' canvas.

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
    [[nodiscard]] SDL_Surface* surface() const { return surface_; }
    // Recreates the target at a new size (a simulated rotation).
    void Resize(int width, int height);
    // RGBA of one pixel, origin top left.
    [[nodiscard]] SDL_Color PixelAt(int x, int y) const;
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

  private:
    void Create(int width, int height);
    void Destroy();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Writes what an SDL renderer shows to a PNG file.
bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

}  // namespace engine
