#include "engine/render/ScaledSpriteCache.h"

#include <vector>

namespace engine {

std::size_t ScaledSpriteCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.source);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, int(k.rgb)}) h = h * 1000003u ^ std::size_t(unsigned(v));
    for (int v : k.slices) h = h * 1000003u ^ std::size_t(unsigned(v));
    return h;
}

ScaledSpriteCache::~ScaledSpriteCache() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* ScaledSpriteCache::Get(SDL_Texture* source, const SDL_Rect& src, int w, int h, SDL_Color tint) {
    if (w <= 0 || h <= 0 || std::size_t(w) * std::size_t(h) > kMaxPixels / 2) return nullptr;
    const Key key{source, src.x, src.y, src.w, src.h, w, h, Rgb(tint), {}};
    if (SDL_Texture* hit = Lookup(key)) return hit;
    SDL_Texture* made = Make(source, w, h, tint, [&] { SDL_RenderCopy(renderer_, source, &src, nullptr); });
    Remember(key, made, w, h);
    return made;
}

SDL_Texture* ScaledSpriteCache::GetSliced(SDL_Texture* source, const SDL_Rect& src, int w, int h,
                                          SDL_Color tint, const Slices& s) {
    if (w <= 0 || h <= 0 || std::size_t(w) * std::size_t(h) > kMaxPixels / 2) return nullptr;
    const Key key{
        source, src.x, src.y, src.w, src.h, w, h, Rgb(tint), {s.sl, s.sr, s.st, s.sb, s.l, s.r, s.t, s.b}};
    if (SDL_Texture* hit = Lookup(key)) return hit;
    SDL_Texture* made = Make(source, w, h, tint, [&] {
        const int sx[4] = {src.x, src.x + s.sl, src.x + src.w - s.sr, src.x + src.w};
        const int sy[4] = {src.y, src.y + s.st, src.y + src.h - s.sb, src.y + src.h};
        const int dx[4] = {0, s.l, w - s.r, w};
        const int dy[4] = {0, s.t, h - s.b, h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const SDL_Rect from{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                const SDL_Rect to{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0)
                    SDL_RenderCopy(renderer_, source, &from, &to);
            }
    });
    Remember(key, made, w, h);
    return made;
}

bool ScaledSpriteCache::AllOpaque(int w, int h) const {
    // Read back once, while the new texture is the target: a large opaque picture (a table background)
    // can then be copied without blending, which is most of a frame's cost on the software renderer.
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        return false;
    for (Uint32 p : pixels)
        if ((p >> 24) != 0xFF) return false;
    return true;
}

void ScaledSpriteCache::Prepare(SDL_Texture* texture, Uint8 alpha) const {
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetTextureBlendMode(
        texture, alpha == 255 && opaque_.count(texture) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

std::uint32_t ScaledSpriteCache::Rgb(SDL_Color c) {
    return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

SDL_Texture* ScaledSpriteCache::Lookup(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.position);
    return it->second.texture;
}

void ScaledSpriteCache::Remember(const Key& key, SDL_Texture* texture, int w, int h) {
    if (!texture) return;
    lru_.push_front(key);
    entries_.emplace(key, Entry{texture, lru_.begin()});
    pixels_ += std::size_t(w) * std::size_t(h);
}

SDL_Texture* ScaledSpriteCache::Make(SDL_Texture* source, int w, int h, SDL_Color tint,
                                     const std::function<void()>& draw) {
    while (pixels_ + std::size_t(w) * std::size_t(h) > kMaxPixels && !lru_.empty()) {
        auto old = entries_.find(lru_.back());
        int ow = 0, oh = 0;
        SDL_QueryTexture(old->second.texture, nullptr, nullptr, &ow, &oh);
        pixels_ -= std::size_t(ow) * std::size_t(oh);
        opaque_.erase(old->second.texture);
        SDL_DestroyTexture(old->second.texture);
        entries_.erase(old);
        lru_.pop_back();
    }
    SDL_Texture* scaled =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetRenderTarget(renderer_, scaled);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_BlendMode mode{};
    SDL_GetTextureBlendMode(source, &mode);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);  // copy the sprite's own alpha
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source, 255);
    draw();
    if (std::size_t(w) * std::size_t(h) >= kOpaqueCheckPixels && AllOpaque(w, h)) opaque_.insert(scaled);
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetRenderTarget(renderer_, previous);
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    return scaled;
}

}  // namespace engine
