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
    // Whether the file has been turned into a texture (or failed to be).
    [[nodiscard]] bool Has(const std::filesystem::path& file) const {
        return textures_.contains(file.string());
    }
    // The texture of a file decoded elsewhere (on a worker); null `surface`: it could not be read. A file
    // already loaded keeps its texture.
    SDL_Texture* Adopt(const std::filesystem::path& file, SDL_Surface* surface);

  private:
    SDL_Texture* Make(const std::string& key, SDL_Surface* surface);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, SDL_Texture*> textures_;
};

}  // namespace engine
