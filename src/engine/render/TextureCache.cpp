/*
 * Resolves a path in three steps: a texture already made, a kept surface still to be uploaded,
 * then a read from disk on the spot. A new outcome goes through Make, which stores it under the
 * path string, null included. Kept surfaces wait in a queue until Get needs one or MakeOneKept
 * takes the oldest.
 */
#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [path, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* TextureCache::Get(const std::filesystem::path& file) {
    const std::string key = file.string();
    // The stored value may be null: a file that failed once is not read again.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (auto kept = FindKept(key); kept != kept_.end()) {
        SDL_Texture* texture = Make(key, kept->second.get());
        // Erased only after Make, because the queue entry owns the surface being uploaded.
        kept_.erase(kept);
        return texture;
    }
    SDL_Surface* surface = IMG_Load(key.c_str());
    SDL_Texture* texture = Make(key, surface);
    if (surface) SDL_FreeSurface(surface);
    return texture;
}

bool TextureCache::Has(const std::filesystem::path& file) const {
    const std::string key = file.string();
    return textures_.contains(key) || FindKept(key) != kept_.end();
}

void TextureCache::Keep(const std::filesystem::path& file, std::unique_ptr<SDL_Surface, SurfaceDeleter> surface) {
    if (!Has(file)) kept_.emplace_back(file.string(), std::move(surface));
}

bool TextureCache::MakeOneKept() {
    if (kept_.empty()) return false;
    // Moved out first, so the surface lives until the function returns although its queue slot is
    // gone; a null one still counts as a file handled.
    auto [key, surface] = std::move(kept_.front());
    kept_.pop_front();
    if (!textures_.contains(key)) (void)Make(key, surface.get());
    return true;
}

TextureCache::Kept::const_iterator TextureCache::FindKept(const std::string& key) const {
    return std::find_if(kept_.begin(), kept_.end(), [&](const auto& kept) { return kept.first == key; });
}

SDL_Texture* TextureCache::Make(const std::string& key, SDL_Surface* surface) {
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // atlases are drawn larger than shown
    }
    if (!texture) Log::Error("cannot load texture " + key + ": " + SDL_GetError());
    textures_.emplace(key, texture);  // a failure is remembered, so it is logged once
    return texture;
}

}  // namespace engine
