#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include "engine/Log.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [path, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* TextureCache::Get(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    SDL_Surface* surface = IMG_Load(key.c_str());
    SDL_Texture* texture = Make(key, surface);
    if (surface) SDL_FreeSurface(surface);
    return texture;
}

SDL_Texture* TextureCache::Adopt(const std::filesystem::path& file, SDL_Surface* surface) {
    const std::string key = file.string();
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    return Make(key, surface);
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
