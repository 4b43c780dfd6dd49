#include "engine/render/ScaledSpriteCache.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace engine {

// Draws into `target` with no clip until the scope ends, then puts back the renderer's target and clip.
class ScaledSpriteCache::DrawingInto {
  public:
    DrawingInto(SDL_Renderer* renderer, SDL_Texture* target)
        : renderer_(renderer),
          previous_(SDL_GetRenderTarget(renderer)),
          clipped_(SDL_RenderIsClipEnabled(renderer)) {
        if (clipped_) SDL_RenderGetClipRect(renderer_, &clip_);
        SDL_SetRenderTarget(renderer_, target);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    ~DrawingInto() {
        SDL_SetRenderTarget(renderer_, previous_);
        if (clipped_) SDL_RenderSetClipRect(renderer_, &clip_);
    }
    DrawingInto(const DrawingInto&) = delete;
    DrawingInto& operator=(const DrawingInto&) = delete;

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* previous_;
    bool clipped_;
    SDL_Rect clip_{};
};

std::size_t ScaledSpriteCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.source);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, int(k.rgb)}) h = h * 1000003u ^ std::size_t(unsigned(v));
    for (int v : k.slices) h = h * 1000003u ^ std::size_t(unsigned(v));
    return h;
}

ScaledSpriteCache::~ScaledSpriteCache() {
    DropStaged();
    for (auto& [key, entry] : faded_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* ScaledSpriteCache::Get(SDL_Texture* source, const SDL_Rect& src, int w, int h, SDL_Color tint) {
    if (w <= 0 || h <= 0 || std::size_t(w) * std::size_t(h) > kMaxPixels / 2) return nullptr;
    const Key key{source, src.x, src.y, src.w, src.h, w, h, Rgb(tint), {}};
    if (SDL_Texture* hit = Lookup(key)) return hit;
    if (!rehearsal_ && staged_ && staged_->key == key) DropStaged();  // wanted now: built whole below
    const auto draw = [&] { SDL_RenderCopy(renderer_, source, &src, nullptr); };
    if (IsStaged(w, h)) return BuildInStages(key, source, tint, draw);
    if (!MayBuild(w, h)) return nullptr;
    SDL_Texture* made = Make(source, w, h, tint, draw);
    Remember(key, made, w, h);
    return made;
}

SDL_Texture* ScaledSpriteCache::GetSliced(SDL_Texture* source, const SDL_Rect& src, int w, int h,
                                          SDL_Color tint, const Slices& s) {
    if (w <= 0 || h <= 0 || std::size_t(w) * std::size_t(h) > kMaxPixels / 2) return nullptr;
    const Key key{
        source, src.x, src.y, src.w, src.h, w, h, Rgb(tint), {s.sl, s.sr, s.st, s.sb, s.l, s.r, s.t, s.b}};
    if (SDL_Texture* hit = Lookup(key)) return hit;
    if (!rehearsal_ && staged_ && staged_->key == key) DropStaged();  // wanted now: built whole below
    const auto draw = [&] {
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
    };
    if (IsStaged(w, h)) return BuildInStages(key, source, tint, draw);
    if (!MayBuild(w, h)) return nullptr;
    SDL_Texture* made = Make(source, w, h, tint, draw);
    Remember(key, made, w, h);
    if (made && !rehearsal_) ++slicedBuilt_;
    return made;
}

SDL_Rect ScaledSpriteCache::OpaqueCore(const Uint32* pixels, int w, int h) {
    auto opaque = [&](int x, int y) {
        return (pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> 24) == 0xFF;
    };
    const int cx = w / 2, cy = h / 2;
    if (w <= 0 || h <= 0 || !opaque(cx, cy)) return {0, 0, 0, 0};
    int x0 = cx, x1 = cx + 1;
    while (x0 > 0 && opaque(x0 - 1, cy)) --x0;
    while (x1 < w && opaque(x1, cy)) ++x1;
    auto wholeRow = [&](int y) {
        for (int x = x0; x < x1; ++x)
            if (!opaque(x, y)) return false;
        return true;
    };
    int y0 = cy, y1 = cy + 1;
    while (y0 > 0 && wholeRow(y0 - 1)) --y0;
    while (y1 < h && wholeRow(y1)) ++y1;
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<SDL_Color> ScaledSpriteCache::PlainColour(SDL_Texture* source, const SDL_Rect& src) {
    if (src.w <= 0 || src.h <= 0 || src.w * src.h > kPlainCheckPixels) return std::nullopt;
    const std::vector<Uint32> pixels = ReadPart(source, src);
    if (pixels.empty() || (pixels[0] >> 24) != 0xFF) return std::nullopt;
    for (Uint32 p : pixels)
        if (p != pixels[0]) return std::nullopt;
    return SDL_Color{Uint8(pixels[0] >> 16), Uint8(pixels[0] >> 8), Uint8(pixels[0]), 255};
}

bool ScaledSpriteCache::OpaqueThroughout(SDL_Texture* source, const SDL_Rect& src) {
    if (src.w <= 0 || src.h <= 0 || src.w * src.h > kOpaqueCheckPixels) return false;
    const std::vector<Uint32> pixels = ReadPart(source, src);
    return !pixels.empty() &&
           std::all_of(pixels.begin(), pixels.end(), [](Uint32 p) { return (p >> 24) == 0xFF; });
}

std::vector<Uint32> ScaledSpriteCache::ReadPart(SDL_Texture* source, const SDL_Rect& src) {
    SDL_Texture* probe =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    if (!probe) return {};
    std::vector<Uint32> pixels(std::size_t(src.w) * std::size_t(src.h));
    bool read = false;
    {
        const DrawingInto into(renderer_, probe);
        SDL_BlendMode mode{};
        SDL_GetTextureBlendMode(source, &mode);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_RenderCopy(renderer_, source, &src, nullptr);
        read =
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), src.w * 4) == 0;
        SDL_SetTextureBlendMode(source, mode);
    }
    SDL_DestroyTexture(probe);
    if (!read) pixels.clear();
    return pixels;
}

void ScaledSpriteCache::FillPlain(SDL_Color colour, const SDL_Rect& dst, SDL_Color tint) {
    // As a colour modulation computes it.
    auto mod = [](Uint8 c, Uint8 t) { return Uint8(unsigned(c) * unsigned(t) / 255u); };
    SDL_BlendMode mode{};
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    SDL_SetRenderDrawBlendMode(renderer_, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, mod(colour.r, tint.r), mod(colour.g, tint.g), mod(colour.b, tint.b),
                           tint.a);
    SDL_RenderFillRect(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
}

SDL_Rect ScaledSpriteCache::ReadOpaqueCore(int w, int h) const {
    // Read back once, while the new texture is still the target.
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        return {0, 0, 0, 0};
    return OpaqueCore(pixels.data(), w, h);
}

void ScaledSpriteCache::Copy(SDL_Texture* texture, const SDL_Rect& dst, Uint8 alpha) {
    if (rehearsal_) return;
    if (alpha < 255) {
        // A blend with an alpha modulation takes SDL's slow general path; a faded copy made once does not.
        SDL_Texture* faded = Faded(texture, alpha);
        SDL_SetTextureAlphaMod(faded ? faded : texture, faded ? 255 : alpha);
        SDL_SetTextureBlendMode(faded ? faded : texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, faded ? faded : texture, nullptr, &dst);
        return;
    }
    SDL_SetTextureAlphaMod(texture, 255);
    const auto found = cores_.find(texture);
    if (found == cores_.end()) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        return;
    }
    const SDL_Rect& core = found->second;
    auto part = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        const SDL_Rect from{x, y, w, h};
        const SDL_Rect to{dst.x + x, dst.y + y, w, h};
        SDL_RenderCopy(renderer_, texture, &from, &to);
    };
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    part(core.x, core.y, core.w, core.h);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const int right = core.x + core.w, bottom = core.y + core.h;
    part(0, 0, dst.w, core.y);                   // above the core, full width
    part(0, bottom, dst.w, dst.h - bottom);      // below it
    part(0, core.y, core.x, core.h);             // left of it
    part(right, core.y, dst.w - right, core.h);  // right of it
}

SDL_Texture* ScaledSpriteCache::Faded(SDL_Texture* texture, Uint8 alpha) {
    const FadedKey key{texture, alpha};
    auto it = faded_.find(key);
    if (it == faded_.end()) {
        // Fades in motion pass through many alphas once each; only counts are kept for them, and only so
        // many.
        if (faded_.size() >= kMaxFadedCounts) ForgetUnmadeFades();
        it = faded_.emplace(key, FadedEntry{}).first;
    }
    FadedEntry& entry = it->second;
    if (entry.texture || ++entry.uses < kStableUses) return entry.texture;
    int made = 0;
    for (const auto& [k, e] : faded_) made += k.base == texture && e.texture ? 1 : 0;
    if (made >= kMaxFadesPerEntry) {
        entry.uses = 0;  // asked again only after as many draws more, not at every one
        return nullptr;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    if (pixels_ + std::size_t(w) * std::size_t(h) > kMaxPixels) return nullptr;
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!entry.texture) return nullptr;
    {
        const DrawingInto into(renderer_, entry.texture);
        // Without blending the modulated alpha is written as it is: the picture with its alpha scaled.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(texture, alpha);
        SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    pixels_ += std::size_t(w) * std::size_t(h);
    return entry.texture;
}

void ScaledSpriteCache::ForgetUnmadeFades() {
    std::erase_if(faded_, [](const auto& item) { return item.second.texture == nullptr; });
}

void ScaledSpriteCache::DropFades(SDL_Texture* base) {
    std::erase_if(faded_, [&](const auto& item) {
        if (item.first.base != base) return false;
        if (SDL_Texture* t = item.second.texture) {
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            pixels_ -= std::size_t(w) * std::size_t(h);
            SDL_DestroyTexture(t);
        }
        return true;
    });
}

std::size_t ScaledSpriteCache::FadedKeyHash::operator()(const FadedKey& k) const {
    return std::hash<const void*>()(k.base) * 31u + k.alpha;
}

std::uint32_t ScaledSpriteCache::Rgb(SDL_Color c) {
    return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

SDL_Texture* ScaledSpriteCache::Lookup(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.position);
    Stamp(it->second);
    return it->second.texture;
}

void ScaledSpriteCache::Remember(const Key& key, SDL_Texture* texture, int w, int h) {
    if (!texture) return;
    lru_.push_front(key);
    Stamp(entries_.emplace(key, Entry{texture, lru_.begin()}).first->second);
    pixels_ += std::size_t(w) * std::size_t(h);
    pixelsBuilt_ += std::size_t(w) * std::size_t(h);
    if (rehearsal_) rehearsal_->built += std::size_t(w) * std::size_t(h);
}

void ScaledSpriteCache::Stamp(Entry& entry) const {
    (rehearsal_ ? entry.rehearsedInFrame : entry.shownInFrame) = frame_;
    if (keepingAhead_) entry.keptAhead = true;
}

// ---- rehearsals

void ScaledSpriteCache::BeginRehearsal(std::size_t allowance) {
    rehearsal_ = Rehearsal{allowance};
}

bool ScaledSpriteCache::EndRehearsal() {
    const bool passedOver = rehearsal_ && rehearsal_->passedOver;
    // A rehearsal that went through the whole screen without asking for it: the screen no longer shows it.
    if (rehearsal_ && !passedOver && !rehearsal_->askedForStaged) DropStaged();
    rehearsal_.reset();
    return passedOver;
}

// Outside a rehearsal, always. In one, a picture over the allowance waits for the next rehearsal, and
// one that could only be made room for by pushing out what the screen shows now is not built at all.
bool ScaledSpriteCache::MayBuild(int w, int h) {
    if (!rehearsal_) return true;
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    if (rehearsal_->passedOver ||
        (rehearsal_->built > 0 && rehearsal_->built + pixels > rehearsal_->allowance)) {
        rehearsal_->passedOver = true;
        return false;
    }
    return MakeRoom(pixels, true);
}

// Room for `pixels` more, answered whether there is. The least recently used entries go first, but those
// kept for what is about to show (a hidden dialog's panels, the turned screen's pictures) only when
// nothing else is left. A rehearsal pushes out none of those, nor anything asked for in the last few
// seconds of frames: a bar hidden under a dialog for a moment is still wanted.
bool ScaledSpriteCache::MakeRoom(std::size_t pixels, bool forRehearsal) {
    const auto kept = [&](const Entry& e) {
        if (e.keptAhead) return true;
        if (forRehearsal)
            return std::max(e.shownInFrame, e.rehearsedInFrame) + kRehearsalSparesFrames > frame_;
        return e.rehearsedInFrame > e.shownInFrame;
    };
    for (auto it = lru_.end(); pixels_ + pixels > kMaxPixels && it != lru_.begin();) {
        const auto oldest = std::prev(it);
        if (kept(entries_.find(*oldest)->second))
            it = oldest;  // passed over; the next older one is looked at
        else
            Drop(oldest);
    }
    while (!forRehearsal && pixels_ + pixels > kMaxPixels && !lru_.empty()) Drop(std::prev(lru_.end()));
    return pixels_ + pixels <= kMaxPixels;
}

void ScaledSpriteCache::Drop(std::list<Key>::iterator position) {
    auto old = entries_.find(*position);
    int w = 0, h = 0;
    SDL_QueryTexture(old->second.texture, nullptr, nullptr, &w, &h);
    pixels_ -= std::size_t(w) * std::size_t(h);
    cores_.erase(old->second.texture);
    DropFades(old->second.texture);
    SDL_DestroyTexture(old->second.texture);
    entries_.erase(old);
    lru_.erase(position);
}

void ScaledSpriteCache::Forget(SDL_Texture* source) {
    for (auto it = lru_.begin(); it != lru_.end();) {
        const auto next = std::next(it);
        if (it->source == source) Drop(it);
        it = next;
    }
    if (staged_ && staged_->key.source == source) DropStaged();
}

SDL_Texture* ScaledSpriteCache::Make(SDL_Texture* source, int w, int h, SDL_Color tint,
                                     const std::function<void()>& draw) {
    MakeRoom(std::size_t(w) * std::size_t(h), false);
    SDL_Texture* scaled = Create(w, h);
    if (!scaled) return nullptr;
    Paint(scaled, source, tint, draw);
    FindCore(scaled, w, h);
    return scaled;
}

// A cleared picture, ready to be drawn on.
SDL_Texture* ScaledSpriteCache::Create(int w, int h) {
    SDL_Texture* scaled =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled) return nullptr;
    const DrawingInto into(renderer_, scaled);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    return scaled;
}

void ScaledSpriteCache::Paint(SDL_Texture* scaled, SDL_Texture* source, SDL_Color tint,
                              const std::function<void()>& draw) {
    const DrawingInto into(renderer_, scaled);
    SDL_BlendMode mode{};
    SDL_GetTextureBlendMode(source, &mode);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);  // copy the sprite's own alpha
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source, 255);
    draw();
    SDL_SetTextureBlendMode(source, mode);
}

void ScaledSpriteCache::FindCore(SDL_Texture* scaled, int w, int h) {
    if (std::size_t(w) * std::size_t(h) < kCoreCheckPixels) return;
    const DrawingInto into(renderer_, scaled);
    // Worth a split only when the core saves more than the extra copies cost.
    const SDL_Rect core = ReadOpaqueCore(w, h);
    if (std::size_t(core.w) * std::size_t(core.h) * 2 >= std::size_t(w) * std::size_t(h))
        cores_[scaled] = core;
}

// ---- a picture larger than a rehearsal's allowance

// A full-screen picture takes about as long to build as a frame has; a rehearsal builds it in three
// steps, one per idle frame: made and cleared, drawn, its opaque core found.
bool ScaledSpriteCache::IsStaged(int w, int h) const {
    return rehearsal_ && std::size_t(w) * std::size_t(h) > rehearsal_->allowance;
}

SDL_Texture* ScaledSpriteCache::BuildInStages(const Key& key, SDL_Texture* source, SDL_Color tint,
                                              const std::function<void()>& draw) {
    if (staged_ && staged_->key == key) rehearsal_->askedForStaged = true;
    if (rehearsal_->built > 0 || rehearsal_->passedOver) {
        rehearsal_->passedOver = true;  // one step a rehearsal, and nothing else beside it
        return nullptr;
    }
    if (staged_ && !(staged_->key == key)) DropStaged();
    rehearsal_->askedForStaged = true;
    rehearsal_->passedOver = true;
    if (!staged_) {
        const std::size_t pixels = std::size_t(key.w) * std::size_t(key.h);
        if (!MakeRoom(pixels, true)) {
            rehearsal_->passedOver = false;  // no room short of what the screen shows: not to be built
            return nullptr;
        }
        SDL_Texture* texture = Create(key.w, key.h);
        if (!texture) {
            rehearsal_->passedOver = false;
            return nullptr;
        }
        staged_ = Staged{key, texture, 1};
        pixels_ += pixels;
        rehearsal_->built += pixels;
        return nullptr;
    }
    if (staged_->step == 1) {
        Paint(staged_->texture, source, tint, draw);
        staged_->step = 2;
        return nullptr;
    }
    FindCore(staged_->texture, key.w, key.h);
    SDL_Texture* made = staged_->texture;
    pixels_ -= std::size_t(key.w) * std::size_t(key.h);  // Remember counts it again
    staged_.reset();
    Remember(key, made, key.w, key.h);
    rehearsal_->passedOver = false;
    return made;
}

void ScaledSpriteCache::DropStaged() {
    if (!staged_) return;
    pixels_ -= std::size_t(staged_->key.w) * std::size_t(staged_->key.h);
    SDL_DestroyTexture(staged_->texture);
    staged_.reset();
}

}  // namespace engine
