#pragma once
// PNG files turned into SDL textures once, kept for the renderer's life.

#include <SDL.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/render/ImageDecoder.h"

namespace engine {

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a PNG file, or nullptr (logged once) when it cannot be read.
    SDL_Texture* Get(const std::filesystem::path& file);
    // Whether the file has been turned into a texture (or failed to be), or is kept to be.
    [[nodiscard]] bool Has(const std::filesystem::path& file) const;

    // A file decoded elsewhere (on a worker; null `surface`: it could not be read), kept as it came until a frame has time for it: a large page's texture
    // touches megabytes of new memory (page faults, not instructions), about a frame's whole budget, so
    // it is made by MakeOneKept on a frame that draws nothing new, or by Get when a draw needs it first.
    // A file already loaded keeps its texture.
    void Keep(const std::filesystem::path& file, std::unique_ptr<SDL_Surface, SurfaceDeleter> surface);
    // Makes the texture of the oldest kept file; false when none is kept.
    bool MakeOneKept();
    [[nodiscard]] bool hasKept() const { return !kept_.empty(); }

  private:
    SDL_Texture* Make(const std::string& key, SDL_Surface* surface);
    using Kept = std::deque<std::pair<std::string, std::unique_ptr<SDL_Surface, SurfaceDeleter>>>;
    [[nodiscard]] Kept::const_iterator FindKept(const std::string& key) const;

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, SDL_Texture*> textures_;
    Kept kept_;
};

}  // namespace engine
