#pragma once
// The software renderer scales and tints slowly but copies unscaled pictures fast. So on it, a sprite
// drawn upright is scaled and tinted once into a texture of its on-screen size, and every later frame
// copies that texture as it is. Entries are keyed by source, size and tint; the least recently used go
// first when the cache is full.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class ScaledSpriteCache {
  public:
    explicit ScaledSpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledSpriteCache();
    ScaledSpriteCache(const ScaledSpriteCache&) = delete;
    ScaledSpriteCache& operator=(const ScaledSpriteCache&) = delete;

    // A texture of exactly w x h pixels showing `source` (part `src`) tinted by rgb; nullptr if the
    // renderer cannot make one.
    SDL_Texture* Get(SDL_Texture* source, const SDL_Rect& src, int w, int h, SDL_Color tint);
    // The same for a nine-sliced sprite: corners kept at `border` pixels (l, r, t, b on screen, from the
    // sprite's borders sl, sr, st, sb), edges and centre stretched.
    struct Slices {
        int sl, sr, st, sb;  // in sprite pixels
        int l, r, t, b;      // on screen
    };
    SDL_Texture* GetSliced(SDL_Texture* source, const SDL_Rect& src, int w, int h, SDL_Color tint,
                           const Slices& s);

    // Sets the texture's alpha, and copies it without blending when it is fully opaque and not faded.
    void Prepare(SDL_Texture* texture, Uint8 alpha) const;

  private:
    bool AllOpaque(int w, int h) const;
    SDL_Texture* Make(SDL_Texture* source, int w, int h, SDL_Color tint, const std::function<void()>& draw);
    struct Key;
    SDL_Texture* Lookup(const Key& key);
    void Remember(const Key& key, SDL_Texture* texture, int w, int h);
    static std::uint32_t Rgb(SDL_Color c);
    struct Key {
        SDL_Texture* source;
        int sx, sy, sw, sh, w, h;
        std::uint32_t rgb;
        int slices[8];
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture;
        std::list<Key>::iterator position;
    };

    SDL_Renderer* renderer_;
    std::list<Key> lru_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_set<SDL_Texture*> opaque_;
    std::size_t pixels_ = 0;
    static constexpr std::size_t kOpaqueCheckPixels = 1u << 16;  // only pictures big enough to matter
    // About 16 MB of RGBA, two full tables; one entry may take half (a background up to 1080 x 1920).
    static constexpr std::size_t kMaxPixels = 4u << 20;
};

}  // namespace engine
