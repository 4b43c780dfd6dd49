#pragma once
// PNG files turned into SDL textures once, kept for the renderer's life.

#include <SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine {

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a PNG file, or nullptr (logged once) when it cannot be read.
    SDL_Texture* Get(const std::filesystem::path& file);

  private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, SDL_Texture*> textures_;
};

}  // namespace engine
