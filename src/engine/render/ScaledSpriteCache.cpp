#include "engine/render/ScaledSpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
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
    if (scratch_) SDL_DestroyTexture(scratch_);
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
    SDL_Texture* made = Make(key, source, tint, draw);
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
    const auto draw = [&] { DrawSlices(source, src, key); };
    if (IsStaged(w, h)) return BuildInStages(key, source, tint, draw);
    if (!MayBuild(w, h)) return nullptr;
    SDL_Texture* made = Make(key, source, tint, draw);
    Remember(key, made, w, h);
    if (made && !rehearsal_) ++slicedBuilt_;
    return made;
}

namespace {

// The one colour of part `r` of a w-pixel-wide picture, if all of it has it.
std::optional<Uint32> OneColour(const std::vector<Uint32>& pixels, int w, const SDL_Rect& r) {
    const Uint32 first = pixels[std::size_t(r.y) * std::size_t(w) + std::size_t(r.x)];
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Uint32* row = pixels.data() + std::size_t(y) * std::size_t(w);
        if (!std::all_of(row + r.x, row + r.x + r.w, [first](Uint32 p) { return p == first; }))
            return std::nullopt;
    }
    return first;
}

// Whether every row of part `r` has one colour of its own (a panel's gradient from top to bottom).
bool RowsOfOneColour(const std::vector<Uint32>& pixels, int w, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Uint32* row = pixels.data() + std::size_t(y) * std::size_t(w);
        if (!std::all_of(row + r.x, row + r.x + r.w, [first = row[r.x]](Uint32 p) { return p == first; }))
            return false;
    }
    return true;
}

}  // namespace

// Part `from` of `source`, whose rows each have one colour, stretched onto `to`: one column of it
// stretched to the height, and each row of the result filled across. Stretching mixes equal pixels of a
// row into that very colour, so this is the same picture for a fraction of the work.
bool ScaledSpriteCache::FillRowsStretched(SDL_Texture* source, const SDL_Rect& from, const SDL_Rect& to) {
    SDL_Texture* column =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, to.h);
    if (!column) return false;
    std::vector<Uint32> rows(std::size_t(to.h));
    bool read = false;
    {
        const DrawingInto into(renderer_, column);
        const SDL_Rect one{from.x, from.y, 1, from.h};
        SDL_RenderCopy(renderer_, source, &one, nullptr);
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, rows.data(), 4) == 0;
    }
    SDL_DestroyTexture(column);
    if (!read) return false;
    SDL_BlendMode mode{};
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (int y = 0; y < to.h;) {
        int end = y + 1;
        while (end < to.h && rows[std::size_t(end)] == rows[std::size_t(y)]) ++end;
        const Uint32 c = rows[std::size_t(y)];
        SDL_SetRenderDrawColor(renderer_, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24));
        const SDL_Rect band{to.x, to.y + y, to.w, end - y};
        SDL_RenderFillRect(renderer_, &band);
        y = end;
    }
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    return true;
}

// The nine parts of `src` of `source` onto the whole target, as `key` slices them. With the source's
// pixels at hand (ARGB, src.w wide), a part of one colour is filled: a stretch of one colour is that
// colour, and a dialog's panel is mostly its plain middle, which a stretch costs twenty times more.
void ScaledSpriteCache::DrawSlices(SDL_Texture* source, const SDL_Rect& src, const Key& key,
                                   const std::vector<Uint32>* pixels) {
    const auto [sl, sr, st, sb, l, r, t, b] = key.slices;
    const int sx[4] = {src.x, src.x + sl, src.x + src.w - sr, src.x + src.w};
    const int sy[4] = {src.y, src.y + st, src.y + src.h - sb, src.y + src.h};
    const int dx[4] = {0, l, key.w - r, key.w};
    const int dy[4] = {0, t, key.h - b, key.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect from{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            const SDL_Rect to{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
            const SDL_Rect own{from.x - src.x, from.y - src.y, from.w, from.h};
            if (const auto colour = pixels ? OneColour(*pixels, src.w, own) : std::nullopt) {
                SDL_BlendMode mode{};
                SDL_GetRenderDrawBlendMode(renderer_, &mode);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, Uint8(*colour >> 16), Uint8(*colour >> 8), Uint8(*colour),
                                       Uint8(*colour >> 24));
                SDL_RenderFillRect(renderer_, &to);
                SDL_SetRenderDrawBlendMode(renderer_, mode);
                continue;
            }
            if (pixels && to.w > 1 && RowsOfOneColour(*pixels, src.w, own) &&
                FillRowsStretched(source, from, to))
                continue;
            SDL_RenderCopy(renderer_, source, &from, &to);
        }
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
    const SDL_Color tinted{mod(colour.r, tint.r), mod(colour.g, tint.g), mod(colour.b, tint.b), tint.a};
    if (tint.a < 255 && BlendFill(dst, tinted)) return;
    SDL_BlendMode mode{};
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    SDL_SetRenderDrawBlendMode(renderer_, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, tinted.r, tinted.g, tinted.b, tinted.a);
    SDL_RenderFillRect(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
}

SDL_Rect ScaledSpriteCache::ReadOpaqueCore(SDL_Texture* scaled, int w, int h) const {
    const DrawingInto into(renderer_, scaled);
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        return {0, 0, 0, 0};
    return OpaqueCore(pixels.data(), w, h);
}

void ScaledSpriteCache::Copy(SDL_Texture* texture, const SDL_Rect& dst, Uint8 alpha) {
    if (rehearsal_) return;
    if (alpha < 255) {
        // A blend with an alpha modulation takes SDL's slow general path; a faded copy made once does not,
        // nor does the blend here.
        SDL_Texture* faded = Faded(texture, alpha);
        if (!faded && BlendFadedCopy(texture, dst, alpha)) return;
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

// ---- a fade in motion, blended here

namespace {

// Four ARGB pixels as eight 16-bit lanes per pair: room for a product of two channels.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));

// x / 255 rounded down, exact for any product of two channels.
inline Lanes8 Div255(Lanes8 x) {
    return (x + 1 + (x >> 8)) >> 8;
}

inline Lanes8 LowPair(Bytes16 v) {
    const Bytes16 zero{};
    return Lanes8(__builtin_shufflevector(v, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

inline Lanes8 HighPair(Bytes16 v) {
    const Bytes16 zero{};
    return Lanes8(
        __builtin_shufflevector(v, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}

// Two pixels: each one's alpha scaled by the fade; the picture premultiplied by it, plus the target
// weighed by what is left, each rounded down, as SDL's own blend rounds them (so a fade looks the same
// whichever draws it). The target's alpha is blended with an opaque source, as SDL's blend leaves it.
inline Lanes8 MixPair(Lanes8 src, Lanes8 dst, Lanes8 fade) {
    const Lanes8 alphaLanes = {0, 0, 0, 255, 0, 0, 0, 255};
    const Lanes8 a = Div255(__builtin_shufflevector(src, src, 3, 3, 3, 3, 7, 7, 7, 7) * fade);
    return Div255((src | alphaLanes) * a) + Div255(dst * (255 - a));
}

void BlendFour(const Uint32* src, Uint32* dst, Lanes8 fade) {
    if (((src[0] | src[1] | src[2] | src[3]) >> 24) == 0) return;  // clear: a glyph's or a pip's margin
    Bytes16 s, d;
    std::memcpy(&s, src, sizeof s);
    std::memcpy(&d, dst, sizeof d);
    const Lanes8 low = MixPair(LowPair(s), LowPair(d), fade);
    const Lanes8 high = MixPair(HighPair(s), HighPair(d), fade);
    const Bytes16 out = __builtin_shufflevector(Bytes16(low), Bytes16(high), 0, 2, 4, 6, 8, 10, 12, 14, 16,
                                                18, 20, 22, 24, 26, 28, 30);
    std::memcpy(dst, &out, sizeof out);
}

}  // namespace

void ScaledSpriteCache::BlendFaded(const Uint32* src, Uint32* dst, std::size_t n, Uint8 fade) {
    const Lanes8 lanes = Lanes8{} + std::uint16_t(fade);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) BlendFour(src + i, dst + i, lanes);
    if (i == n) return;
    // The last one to three pixels go through the same four-pixel blend, padded with transparent ones.
    Uint32 s[4] = {}, d[4] = {};
    std::copy(src + i, src + n, s);
    std::copy(dst + i, dst + n, d);
    BlendFour(s, d, lanes);
    std::copy(d, d + (n - i), dst + i);
}

// What is left of each pixel, plus the colour premultiplied by its alpha, each rounded down, as SDL's
// blended fill computes it; the target's alpha gains the colour's.
void ScaledSpriteCache::BlendFillRow(Uint32* dst, std::size_t n, SDL_Color colour) {
    const std::uint16_t a = colour.a, left = std::uint16_t(255 - colour.a);
    const auto premultiplied = [a](Uint8 c) { return std::uint16_t(unsigned(c) * a / 255u); };
    const Lanes8 add = {premultiplied(colour.b), premultiplied(colour.g), premultiplied(colour.r), a,
                        premultiplied(colour.b), premultiplied(colour.g), premultiplied(colour.r), a};
    const Lanes8 keep = Lanes8{} + left;
    const auto four = [&](Uint32* p) {
        Bytes16 d;
        std::memcpy(&d, p, sizeof d);
        const Lanes8 low = Div255(LowPair(d) * keep) + add;
        const Lanes8 high = Div255(HighPair(d) * keep) + add;
        const Bytes16 out = __builtin_shufflevector(Bytes16(low), Bytes16(high), 0, 2, 4, 6, 8, 10, 12, 14,
                                                    16, 18, 20, 22, 24, 26, 28, 30);
        std::memcpy(p, &out, sizeof out);
    };
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) four(dst + i);
    if (i == n) return;
    Uint32 rest[4] = {};
    std::copy(dst + i, dst + n, rest);
    four(rest);
    std::copy(rest, rest + (n - i), dst + i);
}

bool ScaledSpriteCache::BlendFill(const SDL_Rect& dst, SDL_Color colour) {
    if (rehearsal_) return true;  // a rehearsal draws nothing
    const SDL_Rect shown = VisiblePart(dst);
    if (shown.w <= 0 || shown.h <= 0) return true;  // off the target or clipped away: nothing changes
    if (!BlendOnTarget(shown, [&](Uint32* row, int) { BlendFillRow(row, std::size_t(shown.w), colour); }))
        return false;
    ++fillsBlended_;
    return true;
}

// The target's pixels in `shown` read into the scratch picture, blended there row by row, and put back
// with one unblended copy; false (nothing drawn) when the target cannot be read back.
bool ScaledSpriteCache::BlendOnTarget(const SDL_Rect& shown,
                                      const std::function<void(Uint32* row, int y)>& blend) {
    const Uint32 blending = BlendingFormat();
    SDL_Texture* scratch = Scratch(blending, shown.w, shown.h);
    if (!scratch) return false;
    const SDL_Rect part{0, 0, shown.w, shown.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch, &part, &pixels, &pitch) != 0) return false;
    const bool read = SDL_RenderReadPixels(renderer_, &shown, blending, pixels, pitch) == 0;
    if (read)
        for (int y = 0; y < shown.h; ++y)
            blend(reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + std::ptrdiff_t(y) * pitch), y);
    SDL_UnlockTexture(scratch);
    if (!read) return false;
    SDL_RenderCopy(renderer_, scratch, &part, &shown);
    return true;
}

// The picture at `dst` blended over the target here, at its own size; false (nothing drawn) when this
// renderer or picture cannot be read back, for SDL's blend to draw it.
bool ScaledSpriteCache::BlendFadedCopy(SDL_Texture* texture, const SDL_Rect& dst, Uint8 alpha) {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        w != dst.w || h != dst.h)
        return false;
    const SDL_Rect shown = VisiblePart(dst);
    if (shown.w <= 0 || shown.h <= 0) return true;  // off the target or masked away: nothing changes
    // Grown, never cleared: every pixel of it is read back below.
    if (fadeSource_.size() < std::size_t(shown.w) * std::size_t(shown.h))
        fadeSource_.resize(std::size_t(shown.w) * std::size_t(shown.h));
    const SDL_Rect from{shown.x - dst.x, shown.y - dst.y, shown.w, shown.h};
    {
        const DrawingInto into(renderer_, texture);
        if (SDL_RenderReadPixels(renderer_, &from, SDL_PIXELFORMAT_ARGB8888, fadeSource_.data(),
                                 shown.w * 4) != 0)
            return false;
    }
    const bool blended = BlendOnTarget(shown, [&](Uint32* row, int y) {
        BlendFaded(fadeSource_.data() + std::size_t(y) * std::size_t(shown.w), row, std::size_t(shown.w),
                   alpha);
    });
    if (!blended) return false;
    ++fadesBlended_;
    return true;
}

// The part of `dst` that lands on the target: inside it and inside the clip.
SDL_Rect ScaledSpriteCache::VisiblePart(const SDL_Rect& dst) const {
    int tw = 0, th = 0;
    SDL_GetRendererOutputSize(renderer_, &tw, &th);
    const SDL_Rect target{0, 0, tw, th};
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&dst, &target, &shown)) return {0, 0, 0, 0};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip{}, inside{};
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&shown, &clip, &inside)) return {0, 0, 0, 0};
        shown = inside;
    }
    return shown;
}

// The target's pixels are blended as ARGB, or as XRGB when it keeps no alpha; both lay the colours out
// alike, and SDL converts any other format on the way in and out.
Uint32 ScaledSpriteCache::BlendingFormat() const {
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
        format = SDL_GetWindowPixelFormat(window);
    const bool opaque = format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_ALPHA(format);
    return Uint32(opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
}

// One picture the blended pixels are put back from, grown to the largest part blended so far (at most
// the target's size).
SDL_Texture* ScaledSpriteCache::Scratch(Uint32 format, int w, int h) {
    if (scratch_ && scratchFormat_ == format && scratchW_ >= w && scratchH_ >= h) return scratch_;
    const int sw = scratchFormat_ == format ? std::max(w, scratchW_) : w;
    const int sh = scratchFormat_ == format ? std::max(h, scratchH_) : h;
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, sw, sh);
    scratchFormat_ = scratch_ ? format : Uint32(SDL_PIXELFORMAT_UNKNOWN);
    scratchW_ = scratch_ ? sw : 0;
    scratchH_ = scratch_ ? sh : 0;
    if (scratch_) SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
    return scratch_;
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

SDL_Texture* ScaledSpriteCache::Make(const Key& key, SDL_Texture* source, SDL_Color tint,
                                     const std::function<void()>& draw) {
    MakeRoom(std::size_t(key.w) * std::size_t(key.h), false);
    SDL_Texture* scaled = Create(key.w, key.h);
    if (!scaled) return nullptr;
    Paint(scaled, key, source, tint, draw);
    FindCore(scaled, key.w, key.h);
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

void ScaledSpriteCache::Paint(SDL_Texture* scaled, const Key& key, SDL_Texture* source, SDL_Color tint,
                              const std::function<void()>& draw) {
    if (IsUntintedEnlargement(key, tint) && PaintStretched(scaled, key, source)) return;
    const DrawingInto into(renderer_, scaled);
    SDL_BlendMode mode{};
    SDL_GetTextureBlendMode(source, &mode);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);  // copy the sprite's own alpha
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source, 255);
    draw();
    SDL_SetTextureBlendMode(source, mode);
}

// One part of the atlas page stretched untinted to a larger size, whole or nine-sliced: the background, a
// card back, a dialog's panel.
bool ScaledSpriteCache::IsUntintedEnlargement(const Key& key, SDL_Color tint) {
    return tint.r == 255 && tint.g == 255 && tint.b == 255 && key.sw > 0 && key.sh > 0 &&
           std::size_t(key.w) * std::size_t(key.h) > std::size_t(key.sw) * std::size_t(key.sh);
}

bool ScaledSpriteCache::IsSliced(const Key& key) {
    for (int v : key.slices)
        if (v != 0) return true;
    return false;
}

// The software renderer stretches quickly only between pictures of one pixel format. Atlas pages keep the
// format they were decoded in, so a page stretched onto a picture of ours goes through a temporary
// picture of the full size, converted pixel by pixel afterwards. Converting the sprite's part of the page
// first, at its own size, and stretching that gives the same pixels for much less work; and for a picture
// stretched whole, those pixels, read at the sprite's size, show where it is opaque without reading the
// larger picture back.
bool ScaledSpriteCache::PaintStretched(SDL_Texture* scaled, const Key& key, SDL_Texture* source) {
    SDL_Texture* part =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.sw, key.sh);
    if (!part) return false;
    const bool sliced = IsSliced(key);
    SDL_BlendMode mode{};
    SDL_GetTextureBlendMode(source, &mode);
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(source, &scaleMode);
    std::vector<Uint32> pixels(std::size_t(key.sw) * std::size_t(key.sh));
    bool read = false;
    {
        const DrawingInto into(renderer_, part);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        const SDL_Rect src{key.sx, key.sy, key.sw, key.sh};
        SDL_RenderCopy(renderer_, source, &src, nullptr);
        SDL_SetTextureBlendMode(source, mode);
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                    key.sw * 4) == 0;
    }
    {
        const DrawingInto into(renderer_, scaled);
        SDL_SetTextureBlendMode(part, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(part, scaleMode);
        if (sliced)
            DrawSlices(part, {0, 0, key.sw, key.sh}, key, read ? &pixels : nullptr);
        else
            SDL_RenderCopy(renderer_, part, nullptr, nullptr);
    }
    SDL_DestroyTexture(part);
    if (read) {
        const SDL_Rect core = OpaqueCore(pixels.data(), key.sw, key.sh);
        const auto [sl, sr, st, sb, l, r, t, b] = key.slices;
        paintedCores_[scaled] =
            sliced ? SlicedCore(core, key.sw, key.sh, key.w, key.h, {sl, sr, st, sb, l, r, t, b})
                   : StretchedCore(core, key.sw, key.sh, key.w, key.h);
    }
    return true;
}

// Bilinear sampling puts a pixel's centre at (x + 0.5) * sw / w - 0.5 in the source and blends the two
// pixels around it (only the edge one beyond the first or last centre); nearest sampling takes one of
// them. A pixel is opaque when both lie inside the core; one more pixel each way leaves room for the
// renderer's fixed-point rounding.
namespace {

// Where source pixels [from, to) of `size` land, certainly unmixed with others, stretched to `scaled`.
std::pair<int, int> StretchedSpan(int from, int to, int size, int scaled) {
    if (to <= from || size <= 0 || scaled <= 0) return {0, 0};
    const double k = double(scaled) / double(size);
    const int first = from == 0 ? 0 : int(std::ceil((from + 0.5) * k - 0.5)) + 1;
    const int last = to == size ? scaled : int(std::floor((to - 0.5) * k - 0.5)) - 1;
    return {std::clamp(first, 0, scaled), std::clamp(last, 0, scaled)};
}

// The same across the three parts of a nine-slice's axis (part i: source [src[i], src[i + 1]) stretched to
// [dst[i], dst[i + 1])): the pieces of the span in each part, as long as they join.
std::pair<int, int> SlicedSpan(int from, int to, const int src[4], const int dst[4]) {
    int first = -1, last = -1;
    for (int i = 0; i < 3; ++i) {
        const int a = std::max(from, src[i]), b = std::min(to, src[i + 1]);
        if (b <= a) continue;
        if (dst[i + 1] <= dst[i]) {
            if (first >= 0 && last != dst[i]) break;
            continue;  // a part squeezed to nothing hides nothing
        }
        const auto [p, q] = StretchedSpan(a - src[i], b - src[i], src[i + 1] - src[i], dst[i + 1] - dst[i]);
        if (q <= p || (first >= 0 && dst[i] + p != last)) break;
        if (first < 0) first = dst[i] + p;
        last = dst[i] + q;
    }
    return first < 0 ? std::pair{0, 0} : std::pair{first, last};
}

}  // namespace

SDL_Rect ScaledSpriteCache::StretchedCore(const SDL_Rect& core, int sw, int sh, int w, int h) {
    const auto [x0, x1] = StretchedSpan(core.x, core.x + core.w, sw, w);
    const auto [y0, y1] = StretchedSpan(core.y, core.y + core.h, sh, h);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect ScaledSpriteCache::SlicedCore(const SDL_Rect& core, int sw, int sh, int w, int h, const Slices& s) {
    const int sx[4] = {0, s.sl, sw - s.sr, sw}, dx[4] = {0, s.l, w - s.r, w};
    const int sy[4] = {0, s.st, sh - s.sb, sh}, dy[4] = {0, s.t, h - s.b, h};
    const auto [x0, x1] = SlicedSpan(core.x, core.x + core.w, sx, dx);
    const auto [y0, y1] = SlicedSpan(core.y, core.y + core.h, sy, dy);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void ScaledSpriteCache::FindCore(SDL_Texture* scaled, int w, int h) {
    std::optional<SDL_Rect> painted;
    if (const auto it = paintedCores_.find(scaled); it != paintedCores_.end()) {
        painted = it->second;
        paintedCores_.erase(it);
    }
    if (std::size_t(w) * std::size_t(h) < kCoreCheckPixels) return;
    const SDL_Rect core = painted ? *painted : ReadOpaqueCore(scaled, w, h);
    // Worth a split only when the core saves more than the extra copies cost.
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
        Paint(staged_->texture, key, source, tint, draw);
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
    paintedCores_.erase(staged_->texture);
    pixels_ -= std::size_t(staged_->key.w) * std::size_t(staged_->key.h);
    SDL_DestroyTexture(staged_->texture);
    staged_.reset();
}

}  // namespace engine
