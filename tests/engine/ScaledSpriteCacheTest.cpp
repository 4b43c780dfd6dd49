#include "engine/render/ScaledSpriteCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/render/OffscreenTarget.h"

using namespace engine;

namespace {

Uint32 Argb(int a, int r, int g, int b) {
    return Uint32(a) << 24 | Uint32(r) << 16 | Uint32(g) << 8 | Uint32(b);
}

// A w x h picture from rows of characters: '#' opaque, '+' half transparent, '.' transparent.
std::vector<Uint32> Picture(const std::vector<const char*>& rows) {
    std::vector<Uint32> pixels;
    for (const char* row : rows)
        for (const char* c = row; *c; ++c)
            pixels.push_back(*c == '#' ? Argb(255, 9, 9, 9) : *c == '+' ? Argb(128, 9, 9, 9) : 0);
    return pixels;
}

TEST(ScaledSpriteCache, OpaqueCoreIsTheLargestOpaqueBandThroughTheCentre) {
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        SDL_Rect core;
    };
    const Case cases[] = {
        {"all opaque", {"######", "######", "######", "######"}, {0, 0, 6, 4}},
        {"rounded corners", {".####.", "######", "######", "######", ".####."}, {0, 1, 6, 3}},
        {"soft rim", {"++++++", "+####+", "+####+", "+####+", "++++++"}, {1, 1, 4, 3}},
        {"a notch in one row keeps the rows around it whole",
         {"######", "######", "######", "##.###", "######"},
         {0, 0, 6, 3}},
        {"translucent centre", {"######", "##++##", "##++##", "######"}, {0, 0, 0, 0}},
        {"nothing opaque", {"......", "......"}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto pixels = Picture(c.rows);
        const int w = int(std::char_traits<char>::length(c.rows[0])), h = int(c.rows.size());
        const SDL_Rect core = ScaledSpriteCache::OpaqueCore(pixels.data(), w, h);
        if (c.core.w == 0) {
            EXPECT_TRUE(core.w == 0 || core.h == 0) << c.name;
            continue;
        }
        EXPECT_EQ(core.x, c.core.x) << c.name;
        EXPECT_EQ(core.y, c.core.y) << c.name;
        EXPECT_EQ(core.w, c.core.w) << c.name;
        EXPECT_EQ(core.h, c.core.h) << c.name;
    }
}

// A 64 x 48 sprite as the art draws them: transparent corners, a soft rim, an opaque coloured inside.
SDL_Surface* SoftEdgedSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const int edge = std::min(std::min(x, s->w - 1 - x), std::min(y, s->h - 1 - y));
            const bool corner = (x < 4 || x >= s->w - 4) && (y < 4 || y >= s->h - 4);
            const int alpha = corner ? 0 : edge >= 3 ? 255 : 60 + 60 * edge;
            px[y * (s->pitch / 4) + x] = Argb(alpha, 200 - 2 * y, 40 + 3 * x, 90);
        }
    return s;
}

// A busy background, so a wrong blend or a misplaced strip shows.
void PaintBackground(SDL_Renderer* r) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    for (int y = 0; y < 80; y += 4)
        for (int x = 0; x < 120; x += 4) {
            SDL_SetRenderDrawColor(r, Uint8(x * 2), Uint8(y * 3), Uint8((x + y) % 256), 255);
            const SDL_Rect cell{x, y, 4, 4};
            SDL_RenderFillRect(r, &cell);
        }
}

int LargestDifference(const OffscreenTarget& a, const OffscreenTarget& b) {
    int worst = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            const SDL_Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            for (int d : {p.r - q.r, p.g - q.g, p.b - q.b}) worst = std::max(worst, std::abs(d));
        }
    return worst;
}

TEST(ScaledSpriteCache, SplitAndFadedCopiesDrawWhatAPlainBlendDraws) {
    SDL_Surface* sprite = SoftEdgedSprite();
    OffscreenTarget cached(120, 80), plain(120, 80);
    SDL_Texture* plainSource = SDL_CreateTextureFromSurface(plain.renderer(), sprite);
    SDL_Texture* cachedSource = SDL_CreateTextureFromSurface(cached.renderer(), sprite);
    ScaledSpriteCache cache(cached.renderer());
    const SDL_Rect src{0, 0, 64, 48}, dst{23, 17, 64, 48};

    for (const Uint8 alpha : {Uint8(255), Uint8(128)}) {
        SDL_Texture* texture = cache.Get(cachedSource, src, dst.w, dst.h, {255, 255, 255, 255});
        ASSERT_NE(texture, nullptr);
        // Enough draws at one alpha for the faded copy to be made and used.
        for (int i = 0; i < 40; ++i) {
            PaintBackground(cached.renderer());
            cache.Copy(texture, dst, alpha);
        }
        PaintBackground(plain.renderer());
        SDL_SetTextureBlendMode(plainSource, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(plainSource, alpha);
        SDL_RenderCopy(plain.renderer(), plainSource, &src, &dst);
        EXPECT_LE(LargestDifference(cached, plain), 2) << "alpha " << int(alpha);
    }
    SDL_DestroyTexture(plainSource);
    SDL_DestroyTexture(cachedSource);
    SDL_FreeSurface(sprite);
}

// A blend with an alpha modulation, written out per channel: each pixel's alpha scaled by the fade, the
// picture premultiplied by it plus the target weighed by what is left, every division rounding down; the
// target's alpha is blended with an opaque one.
Uint32 FadedOver(Uint32 src, Uint32 dst, unsigned fade) {
    const unsigned a = (src >> 24) * fade / 255;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned s = shift == 24 ? 255 : (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= Uint32(s * a / 255 + d * (255 - a) / 255) << shift;
    }
    return out;
}

// Every length from one pixel to a few blocks of four, so the last pixels of a row are blended like the
// others and nothing past the row is written.
TEST(ScaledSpriteCache, BlendFadedBlendsEveryPixelOfARowAsTheFormulaSays) {
    const Uint32 sources[] = {Argb(0, 250, 10, 10),    Argb(1, 200, 100, 0),   Argb(128, 9, 200, 90),
                              Argb(254, 0, 0, 255),    Argb(255, 255, 255, 0), Argb(255, 17, 34, 51),
                              Argb(77, 255, 255, 255), Argb(200, 1, 2, 3),     Argb(255, 0, 0, 0)};
    const Uint32 targets[] = {Argb(255, 0, 0, 0), Argb(255, 255, 255, 255), Argb(0, 90, 180, 30),
                              Argb(128, 60, 60, 60), Argb(255, 3, 250, 128)};
    for (const unsigned fade : {1u, 2u, 37u, 128u, 200u, 254u}) {
        for (std::size_t n = 1; n <= 11; ++n) {
            std::vector<Uint32> src(n), dst(n + 1), want(n + 1);
            for (std::size_t i = 0; i < n; ++i) {
                src[i] = sources[(i * 7 + fade) % std::size(sources)];
                dst[i] = targets[(i * 3 + n) % std::size(targets)];
                want[i] = FadedOver(src[i], dst[i], fade);
            }
            dst[n] = want[n] = 0xDEADBEEF;  // just past the row
            ScaledSpriteCache::BlendFaded(src.data(), dst.data(), n, Uint8(fade));
            for (std::size_t i = 0; i <= n; ++i)
                EXPECT_EQ(dst[i], want[i]) << "fade " << fade << ", " << n << " pixels, pixel " << i;
        }
    }
}

// The target's pixels, RGB only: no display shows its alpha.
std::vector<Uint32> Colours(SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    for (Uint32& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

int LargestDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int worst = a.size() == b.size() ? 0 : 256;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    return worst;
}

// A ring with soft edges and nothing opaque across its middle, as a suit pip or a glyph is.
SDL_Surface* SoftRing() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const double r = std::hypot(x - 31.5, (y - 23.5) * 1.3);
            const double edge = std::min(std::abs(r - 18.0), 8.0);
            const int alpha = int(255 * (1 - edge / 8.0));
            px[y * (s->pitch / 4) + x] = Argb(alpha, 30 + 3 * x, 250 - 4 * y, 128);
        }
    return s;
}

// A picture drawn at an alpha that changes every frame is blended by the cache itself. Drawn over a busy
// background (on an ARGB and an XRGB target), with and without an opaque core, tinted, partly off the
// target and clipped by a mask, it must show what SDL's own blend of the same picture shows.
TEST(ScaledSpriteCache, FadesInMotionAreBlendedHereAsSDLBlendsThem) {
    struct Picture {
        const char* name;
        SDL_Surface* (*make)();
        SDL_Color tint;
    };
    const Picture pictures[] = {
        {"soft-edged, opaque inside", SoftEdgedSprite, {255, 255, 255, 255}},
        {"a ring", SoftRing, {255, 255, 255, 255}},
        {"tinted", SoftEdgedSprite, {200, 90, 30, 255}},
    };
    struct Place {
        const char* name;
        SDL_Rect dst;
        std::optional<SDL_Rect> clip;
    };
    const Place places[] = {
        {"inside", {23, 17, 64, 48}, std::nullopt},
        {"off the top left", {-20, -11, 64, 48}, std::nullopt},
        {"off the bottom right", {80, 50, 64, 48}, std::nullopt},
        {"masked", {23, 17, 64, 48}, SDL_Rect{30, 25, 41, 19}},
        {"masked and off the edge", {70, -5, 64, 48}, SDL_Rect{60, 0, 60, 30}},
    };
    for (const Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_RGB888)}) {
        OffscreenTarget offscreen(120, 80);
        SDL_Renderer* r = offscreen.renderer();
        SDL_Texture* screen = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, 120, 80);
        ASSERT_NE(screen, nullptr);
        SDL_SetRenderTarget(r, screen);
        ScaledSpriteCache cache(r);
        for (const Picture& picture : pictures) {
            SDL_Surface* sprite = picture.make();
            SDL_Texture* source = SDL_CreateTextureFromSurface(r, sprite);
            SDL_Texture* texture = cache.Get(source, {0, 0, 64, 48}, 64, 48, picture.tint);
            ASSERT_NE(texture, nullptr);
            for (const Place& place : places)
                for (const Uint8 alpha : {Uint8(1), Uint8(37), Uint8(128), Uint8(200), Uint8(254)}) {
                    const auto clip = [&] { SDL_RenderSetClipRect(r, place.clip ? &*place.clip : nullptr); };
                    PaintBackground(r);
                    clip();
                    const std::size_t before = cache.fadesBlended();
                    cache.Copy(texture, place.dst, alpha);
                    const auto blendedHere = Colours(r);
                    EXPECT_EQ(cache.fadesBlended(), before + 1) << picture.name << ", " << place.name;

                    SDL_RenderSetClipRect(r, nullptr);
                    PaintBackground(r);
                    clip();
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureAlphaMod(texture, alpha);
                    SDL_RenderCopy(r, texture, nullptr, &place.dst);
                    SDL_SetTextureAlphaMod(texture, 255);
                    const auto blendedBySdl = Colours(r);
                    SDL_RenderSetClipRect(r, nullptr);
                    EXPECT_LE(LargestDifference(blendedHere, blendedBySdl), 2)
                        << SDL_GetPixelFormatName(format) << ", " << picture.name << ", " << place.name
                        << ", alpha " << int(alpha);
                }
            SDL_DestroyTexture(source);
            SDL_FreeSurface(sprite);
        }
        SDL_SetRenderTarget(r, nullptr);
        SDL_DestroyTexture(screen);
    }
}

// A pop-up's shade is a blended fill of the whole screen, done by the cache itself. Over a busy
// background whose alpha varies too, on an ARGB and an XRGB target, inside, off the edges, clipped and
// at fractions of a pixel, it must leave exactly the pixels SDL's own blended fill leaves.
TEST(ScaledSpriteCache, BlendedFillsLeaveWhatSDLsOwnFillLeaves) {
    const auto paint = [](SDL_Renderer* r) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        for (int y = 0; y < 80; y += 4)
            for (int x = 0; x < 120; x += 4) {
                SDL_SetRenderDrawColor(r, Uint8(x * 2), Uint8(y * 3), Uint8((x + y) % 256),
                                       Uint8(255 - x - y));
                const SDL_Rect cell{x, y, 4, 4};
                SDL_RenderFillRect(r, &cell);
            }
    };
    const auto read = [](SDL_Renderer* r) {
        std::vector<Uint32> pixels(120 * 80);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 120 * 4);
        return pixels;
    };
    struct Place {
        const char* name;
        SDL_FRect dst;
        std::optional<SDL_Rect> clip;
    };
    const Place places[] = {
        {"the whole target", {0, 0, 120, 80}, std::nullopt},
        {"inside, three pixels wide", {23, 17, 3, 40}, std::nullopt},
        {"off the top left", {-20, -11, 64, 48}, std::nullopt},
        {"off the bottom right", {80, 50, 64, 48}, std::nullopt},
        {"clipped", {0, 0, 120, 80}, SDL_Rect{30, 25, 41, 19}},
        {"at fractions of a pixel", {10.6f, 5.4f, 50.7f, 20.2f}, std::nullopt},
        {"thinner than a pixel", {40.5f, 30.2f, 0.4f, 10.f}, std::nullopt},
    };
    const SDL_Color colours[] = {{0, 0, 0, 0}, {250, 128, 3, 0}, {255, 255, 255, 0}};
    for (const Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_RGB888)}) {
        OffscreenTarget offscreen(120, 80);
        SDL_Renderer* r = offscreen.renderer();
        SDL_Texture* screen = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, 120, 80);
        ASSERT_NE(screen, nullptr);
        SDL_SetRenderTarget(r, screen);
        ScaledSpriteCache cache(r);
        for (const Place& place : places)
            for (SDL_Color colour : colours)
                for (const Uint8 alpha : {Uint8(1), Uint8(37), Uint8(128), Uint8(153), Uint8(254)}) {
                    colour.a = alpha;
                    const auto clip = [&] { SDL_RenderSetClipRect(r, place.clip ? &*place.clip : nullptr); };
                    paint(r);
                    clip();
                    const std::size_t before = cache.fillsBlended();
                    EXPECT_TRUE(cache.BlendFill(ScaledSpriteCache::FilledPixels(place.dst), colour));
                    const auto blendedHere = read(r);
                    EXPECT_EQ(cache.fillsBlended(), before + 1) << place.name;
                    SDL_RenderSetClipRect(r, nullptr);

                    paint(r);
                    clip();
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, colour.a);
                    SDL_RenderFillRectF(r, &place.dst);
                    const auto blendedBySdl = read(r);
                    SDL_RenderSetClipRect(r, nullptr);
                    std::size_t differing = 0;
                    for (std::size_t i = 0; i < blendedHere.size(); ++i)
                        differing += blendedHere[i] != blendedBySdl[i] ? 1 : 0;
                    EXPECT_EQ(differing, 0u) << SDL_GetPixelFormatName(format) << ", " << place.name
                                             << ", colour " << int(colour.r) << "/" << int(colour.g) << "/"
                                             << int(colour.b) << ", alpha " << int(alpha);
                }
        SDL_SetRenderTarget(r, nullptr);
        SDL_DestroyTexture(screen);
    }
}

SDL_Surface* Square(Uint32 colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, colour);
    return s;
}

TEST(ScaledSpriteCache, OnlyAnOpaqueOneColourPictureIsPlain) {
    OffscreenTarget target(120, 80);
    ScaledSpriteCache cache(target.renderer());
    const SDL_Rect src{0, 0, 8, 8};
    auto plain = [&](SDL_Surface* s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(target.renderer(), s);
        const auto colour = cache.PlainColour(t, src);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
        return colour;
    };
    const auto white = plain(Square(Argb(255, 250, 120, 7)));
    ASSERT_TRUE(white.has_value());
    EXPECT_EQ(white->r, 250);
    EXPECT_EQ(white->g, 120);
    EXPECT_EQ(white->b, 7);
    EXPECT_FALSE(plain(Square(Argb(200, 255, 255, 255))).has_value()) << "translucent";
    SDL_Surface* spotted = Square(Argb(255, 255, 255, 255));
    static_cast<Uint32*>(spotted->pixels)[3 * (spotted->pitch / 4) + 5] = Argb(255, 254, 255, 255);
    EXPECT_FALSE(plain(spotted).has_value()) << "one pixel off";
}

TEST(ScaledSpriteCache, APlainFillDrawsWhatATintedScaledBlendDraws) {
    SDL_Surface* sprite = Square(Argb(255, 255, 255, 255));
    OffscreenTarget filled(120, 80), plain(120, 80);
    SDL_Texture* source = SDL_CreateTextureFromSurface(plain.renderer(), sprite);
    ScaledSpriteCache cache(filled.renderer());
    const SDL_Rect src{0, 0, 8, 8}, dst{11, 9, 90, 60};
    for (const SDL_Color tint :
         {SDL_Color{0, 0, 0, 166}, SDL_Color{40, 200, 90, 255}, SDL_Color{255, 128, 0, 20}}) {
        PaintBackground(filled.renderer());
        cache.FillPlain({255, 255, 255, 255}, dst, tint);
        PaintBackground(plain.renderer());
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(source, tint.a);
        SDL_RenderCopy(plain.renderer(), source, &src, &dst);
        EXPECT_LE(LargestDifference(filled, plain), 2) << "alpha " << int(tint.a);
    }
    SDL_DestroyTexture(source);
    SDL_FreeSurface(sprite);
}

// Every pixel of a texture the renderer can draw into, ARGB.
std::vector<Uint32> ReadTexture(SDL_Renderer* r, SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, texture);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0);
    SDL_SetRenderTarget(r, previous);
    return pixels;
}

// `part` of `source` stretched to w x h as the renderer does it, copying the alpha: what the cache holds.
std::vector<Uint32> StretchedByTheRenderer(SDL_Renderer* r, SDL_Texture* source, const SDL_Rect& part, int w,
                                           int h) {
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, source, &part, nullptr);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(r, previous);
    auto pixels = ReadTexture(r, target);
    SDL_DestroyTexture(target);
    return pixels;
}

// An atlas page as the image loader gives it (RGBA bytes): a soft-edged sprite at (8, 6) on a transparent
// page, and beside it at (80, 0) one opaque all over with a pattern, so a misplaced sample shows.
SDL_Surface* LoadedPage(SDL_Surface* (*sprite)() = SoftEdgedSprite) {
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(page, nullptr, 0);
    SDL_Surface* soft = sprite();
    SDL_SetSurfaceBlendMode(soft, SDL_BLENDMODE_NONE);
    SDL_Rect at{8, 6, 64, 48};
    SDL_BlitSurface(soft, nullptr, page, &at);
    SDL_FreeSurface(soft);
    auto* px = static_cast<Uint32*>(page->pixels);
    for (int y = 0; y < 40; ++y)
        for (int x = 80; x < 110; ++x)
            px[y * (page->pitch / 4) + x] =
                SDL_MapRGBA(page->format, Uint8(x * 9), Uint8(y * 13), Uint8(x ^ y), 255);
    return page;
}

TEST(ScaledSpriteCache, AStretchedSpriteIsTheRenderersOwnStretchAndItsCoreHidesNoTranslucentPixel) {
    struct Case {
        const char* name;
        SDL_Rect part;
        int w, h;
        SDL_ScaleMode mode;
    };
    const Case cases[] = {
        {"soft edges, twice the size", {8, 6, 64, 48}, 128, 96, SDL_ScaleModeLinear},
        {"soft edges, an odd stretch", {8, 6, 64, 48}, 101, 131, SDL_ScaleModeLinear},
        {"soft edges, nearest", {8, 6, 64, 48}, 150, 77, SDL_ScaleModeNearest},
        {"opaque all over, beside transparent pixels", {80, 0, 30, 40}, 111, 97, SDL_ScaleModeLinear},
        {"opaque all over, nearest", {80, 0, 30, 40}, 64, 160, SDL_ScaleModeNearest},
    };
    for (const Case& c : cases) {
        OffscreenTarget cached(160, 170), plain(160, 170);
        SDL_Surface* page = LoadedPage();
        SDL_Texture* cachedSource = SDL_CreateTextureFromSurface(cached.renderer(), page);
        SDL_Texture* plainSource = SDL_CreateTextureFromSurface(plain.renderer(), page);
        SDL_FreeSurface(page);
        SDL_SetTextureScaleMode(cachedSource, c.mode);
        SDL_SetTextureScaleMode(plainSource, c.mode);
        ScaledSpriteCache cache(cached.renderer());

        SDL_Texture* picture = cache.Get(cachedSource, c.part, c.w, c.h, {255, 255, 255, 255});
        ASSERT_NE(picture, nullptr) << c.name;
        const auto stretched = StretchedByTheRenderer(plain.renderer(), plainSource, c.part, c.w, c.h);
        EXPECT_TRUE(ReadTexture(cached.renderer(), picture) == stretched)
            << c.name << ": not the same pixels";

        // Copied without blending, a translucent pixel inside the core would show: the cache's copy and
        // a blend of the whole stretched picture look the same.
        SDL_Texture* whole =
            SDL_CreateTexture(plain.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, c.w, c.h);
        SDL_UpdateTexture(whole, nullptr, stretched.data(), c.w * 4);
        SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
        const SDL_Rect dst{3, 5, c.w, c.h};
        PaintBackground(cached.renderer());
        cache.Copy(picture, dst, 255);
        PaintBackground(plain.renderer());
        SDL_RenderCopy(plain.renderer(), whole, nullptr, &dst);
        SDL_DestroyTexture(whole);
        int differing = 0;
        for (int y = 0; y < cached.height(); ++y)
            for (int x = 0; x < cached.width(); ++x) {
                const SDL_Color p = cached.PixelAt(x, y), q = plain.PixelAt(x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++differing;
            }
        EXPECT_EQ(differing, 0) << c.name;
        SDL_DestroyTexture(cachedSource);
        SDL_DestroyTexture(plainSource);
    }
}

// A dialog's panel: soft rounded corners, a soft rim three pixels wide, and one plain colour inside.
SDL_Surface* PanelSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const int edge = std::min(std::min(x, s->w - 1 - x), std::min(y, s->h - 1 - y));
            const bool corner = (x < 5 || x >= s->w - 5) && (y < 5 || y >= s->h - 5);
            const int alpha = corner ? 0 : edge >= 3 ? 255 : 70 + 60 * edge;
            px[y * (s->pitch / 4) + x] = edge >= 3 ? Argb(255, 250, 248, 240) : Argb(alpha, 90, 60, 30);
        }
    return s;
}

// The same panel shaded from top to bottom: each row of its middle has one colour.
SDL_Surface* ShadedPanelSprite() {
    SDL_Surface* s = PanelSprite();
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 3; y < s->h - 3; ++y)
        for (int x = 3; x < s->w - 3; ++x) px[y * (s->pitch / 4) + x] = Argb(255, 250 - 3 * y, 248 - y, 240);
    return s;
}

// Nine-sliced, a soft sprite and a panel whose middle is one colour (filled, not stretched) or one colour a
// row (a column stretched, then filled across) give the very
// pixels of their nine parts stretched from the page one by one; the opaque core worked out from the
// sprite's own pixels holds no translucent pixel of the picture, and falls short of the one read back
// from it by little.
TEST(ScaledSpriteCache, ANineSlicedPanelEnlargedIsTheSamePictureAsItsPartsDrawnFromThePage) {
    struct Case {
        const char* name;
        SDL_Surface* (*sprite)();
        int w, h;
        ScaledSpriteCache::Slices slices;
    };
    const Case cases[] = {
        {"corners kept", SoftEdgedSprite, 150, 120, {10, 12, 8, 9, 10, 12, 8, 9}},
        {"corners doubled", SoftEdgedSprite, 157, 131, {10, 12, 8, 9, 20, 24, 16, 18}},
        {"a panel, corners kept", PanelSprite, 150, 120, {10, 12, 8, 9, 10, 12, 8, 9}},
        {"a panel, corners doubled", PanelSprite, 157, 131, {10, 12, 8, 9, 20, 24, 16, 18}},
        {"a panel, corners halved", PanelSprite, 90, 70, {10, 12, 8, 9, 5, 6, 4, 4}},
        {"a panel, screen-sized", PanelSprite, 720, 1280, {10, 12, 8, 9, 20, 24, 16, 18}},
        {"a shaded panel, corners doubled", ShadedPanelSprite, 157, 131, {10, 12, 8, 9, 20, 24, 16, 18}},
        {"a shaded panel, screen-sized", ShadedPanelSprite, 684, 1208, {10, 12, 8, 9, 20, 24, 16, 18}},
        {"a shaded panel, squeezed", ShadedPanelSprite, 70, 40, {10, 12, 8, 9, 10, 12, 8, 9}},
    };
    const SDL_Rect part{8, 6, 64, 48};
    for (const Case& c : cases) {
        OffscreenTarget cached(16, 16), plain(16, 16);
        SDL_Surface* page = LoadedPage(c.sprite);
        SDL_Texture* cachedSource = SDL_CreateTextureFromSurface(cached.renderer(), page);
        SDL_Texture* plainSource = SDL_CreateTextureFromSurface(plain.renderer(), page);
        SDL_FreeSurface(page);
        for (SDL_Texture* t : {cachedSource, plainSource}) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        ScaledSpriteCache cache(cached.renderer());
        SDL_Texture* picture = cache.GetSliced(cachedSource, part, c.w, c.h, {255, 255, 255, 255}, c.slices);
        ASSERT_NE(picture, nullptr) << c.name;

        // Each of the nine parts stretched from the page onto its place, copying the alpha.
        SDL_Renderer* r = plain.renderer();
        SDL_Texture* drawn =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, c.w, c.h);
        SDL_SetRenderTarget(r, drawn);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(plainSource, SDL_BLENDMODE_NONE);
        const auto& s = c.slices;
        const int sx[4] = {part.x, part.x + s.sl, part.x + part.w - s.sr, part.x + part.w};
        const int sy[4] = {part.y, part.y + s.st, part.y + part.h - s.sb, part.y + part.h};
        const int dx[4] = {0, s.l, c.w - s.r, c.w}, dy[4] = {0, s.t, c.h - s.b, c.h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const SDL_Rect from{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                const SDL_Rect to{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                SDL_RenderCopy(r, plainSource, &from, &to);
            }
        SDL_SetRenderTarget(r, nullptr);
        const auto shown = ReadTexture(cached.renderer(), picture);
        EXPECT_TRUE(shown == ReadTexture(r, drawn)) << c.name;

        const auto sprite = StretchedByTheRenderer(r, plainSource, part, part.w, part.h);
        const SDL_Rect core = ScaledSpriteCache::SlicedCore(
            ScaledSpriteCache::OpaqueCore(sprite.data(), part.w, part.h), part.w, part.h, c.w, c.h, c.slices);
        int translucent = 0;
        for (int y = core.y; y < core.y + core.h; ++y)
            for (int x = core.x; x < core.x + core.w; ++x)
                translucent +=
                    (shown[std::size_t(y) * std::size_t(c.w) + std::size_t(x)] >> 24) != 0xFF ? 1 : 0;
        EXPECT_EQ(translucent, 0) << c.name;
        const SDL_Rect best = ScaledSpriteCache::OpaqueCore(shown.data(), c.w, c.h);
        EXPECT_GE(core.w, best.w - 8) << c.name;
        EXPECT_GE(core.h, best.h - 8) << c.name;
        SDL_DestroyTexture(drawn);
        SDL_DestroyTexture(cachedSource);
        SDL_DestroyTexture(plainSource);
    }
}

TEST(ScaledSpriteCache, AStretchedCoreIsOpaqueInTheStretchedPictureAndAsLargeAsItCanSafelyBe) {
    OffscreenTarget target(16, 16);
    SDL_Surface* page = LoadedPage();
    SDL_Texture* source = SDL_CreateTextureFromSurface(target.renderer(), page);
    SDL_FreeSurface(page);
    const SDL_Rect soft{8, 6, 64, 48};
    SDL_Texture* cut = SDL_CreateTexture(target.renderer(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, soft.w, soft.h);
    SDL_SetRenderTarget(target.renderer(), cut);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(target.renderer(), source, &soft, nullptr);
    SDL_SetRenderTarget(target.renderer(), nullptr);
    const auto sprite = ReadTexture(target.renderer(), cut);
    const SDL_Rect core = ScaledSpriteCache::OpaqueCore(sprite.data(), soft.w, soft.h);
    ASSERT_GT(core.w, 0);
    for (const SDL_ScaleMode mode : {SDL_ScaleModeLinear, SDL_ScaleModeNearest})
        for (const auto& [w, h] :
             {std::pair{64, 48}, {65, 49}, {128, 96}, {200, 61}, {40, 30}, {720, 1280}}) {
            SDL_SetTextureScaleMode(cut, mode);
            const auto stretched =
                StretchedByTheRenderer(target.renderer(), cut, {0, 0, soft.w, soft.h}, w, h);
            const SDL_Rect inside = ScaledSpriteCache::StretchedCore(core, soft.w, soft.h, w, h);
            const SDL_Rect best = ScaledSpriteCache::OpaqueCore(stretched.data(), w, h);
            int translucent = 0;
            for (int y = inside.y; y < inside.y + inside.h; ++y)
                for (int x = inside.x; x < inside.x + inside.w; ++x)
                    if ((stretched[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> 24) != 0xFF)
                        ++translucent;
            EXPECT_EQ(translucent, 0) << w << " x " << h << " mode " << int(mode);
            // Short of the band read back from the stretched picture itself by no more than a source pixel
            // and two of its own a side: the rest is still copied without blending.
            const int slackX = 2 * (2 + int(std::ceil(double(w) / soft.w)));
            const int slackY = 2 * (2 + int(std::ceil(double(h) / soft.h)));
            EXPECT_GE(inside.w, best.w - slackX) << w << " x " << h << " mode " << int(mode);
            EXPECT_GE(inside.h, best.h - slackY) << w << " x " << h << " mode " << int(mode);
        }
    // A picture opaque to its edges stays so to its edges: a stretched background is copied, never blended.
    const SDL_Rect whole = ScaledSpriteCache::StretchedCore({0, 0, 360, 640}, 360, 640, 720, 1280);
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.y, 0);
    EXPECT_EQ(whole.w, 720);
    EXPECT_EQ(whole.h, 1280);
    SDL_DestroyTexture(cut);
    SDL_DestroyTexture(source);
}

// A cache and a sprite to scale. Rehearsals build pictures of a screen not shown yet, on frames that
// have time to spare.
class CacheWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        sprite = SoftEdgedSprite();
        source = SDL_CreateTextureFromSurface(target.renderer(), sprite);
        SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    }
    void TearDown() override {
        SDL_DestroyTexture(source);
        SDL_FreeSurface(sprite);
    }
    SDL_Texture* Get(ScaledSpriteCache& cache, int w, int h) {
        return cache.Get(source, {0, 0, 64, 48}, w, h, {255, 255, 255, 255});
    }
    // What a cached picture looks like copied unfaded onto the busy background.
    std::vector<SDL_Color> Shown(ScaledSpriteCache& cache, SDL_Texture* picture) {
        PaintBackground(target.renderer());
        cache.Copy(picture, {0, 0, 120, 80}, 255);
        std::vector<SDL_Color> pixels;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) pixels.push_back(target.PixelAt(x, y));
        return pixels;
    }
    static bool Same(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a) return false;
        return true;
    }
    OffscreenTarget target{120, 80};
    SDL_Surface* sprite = nullptr;
    SDL_Texture* source = nullptr;
};

TEST_F(CacheWorld, RehearsalsBuildAnAllowanceAtATimeAndALargerPictureInThreeStepsAsIfBuiltWhole) {
    ScaledSpriteCache cache(target.renderer());
    cache.BeginRehearsal(5000);
    EXPECT_NE(Get(cache, 50, 50), nullptr);
    EXPECT_NE(Get(cache, 50, 49), nullptr) << "4950 pixels in all still fit";
    EXPECT_EQ(Get(cache, 50, 48), nullptr) << "over the allowance: the next rehearsal's";
    EXPECT_TRUE(cache.EndRehearsal()) << "work is left";
    EXPECT_EQ(cache.pixelsBuilt(), 4950u);
    cache.BeginRehearsal(5000);
    EXPECT_NE(Get(cache, 50, 48), nullptr);
    EXPECT_FALSE(cache.EndRehearsal());

    // 120 x 80 is over the allowance of 1000: made, drawn and finished in three rehearsals, nothing else
    // beside each step.
    int rehearsals = 0;
    SDL_Texture* staged = nullptr;
    while (!staged && rehearsals < 5) {
        cache.BeginRehearsal(1000);
        staged = Get(cache, 120, 80);
        EXPECT_EQ(Get(cache, 10, 10), nullptr) << "rehearsal " << rehearsals;
        cache.EndRehearsal();
        ++rehearsals;
    }
    ASSERT_NE(staged, nullptr);
    EXPECT_EQ(rehearsals, 3);
    EXPECT_EQ(Get(cache, 120, 80), staged) << "kept as any other picture";

    ScaledSpriteCache whole(target.renderer());
    SDL_Texture* built = Get(whole, 120, 80);
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(Same(Shown(cache, staged), Shown(whole, built)));
}

TEST_F(CacheWorld, RehearsalsPushOutOnlyWhatNobodyAskedForForAWhile) {
    ScaledSpriteCache cache(target.renderer());
    // Two large pictures nearly fill the cache (one may take at most half of it); 400 x 400 more is too
    // many.
    const int side = int(std::sqrt(double(ScaledSpriteCache::kMaxPixels / 2)));
    const int oldHeight = side * 24 / 25;
    ASSERT_GT(std::size_t(side) * std::size_t(side + oldHeight) + 400u * 400u, ScaledSpriteCache::kMaxPixels);
    const std::size_t allowance = ScaledSpriteCache::kMaxPixels;
    cache.StartFrame();
    SDL_Texture* old = Get(cache, side, oldHeight);
    for (std::uint64_t i = 0; i < ScaledSpriteCache::kRehearsalSparesFrames; ++i) cache.StartFrame();
    SDL_Texture* shown = Get(cache, side, side);
    ASSERT_NE(old, nullptr);
    ASSERT_NE(shown, nullptr);

    cache.BeginRehearsal(allowance);
    EXPECT_NE(Get(cache, 400, 400), nullptr)
        << "room made by pushing out a picture not asked for for a while";
    cache.EndRehearsal();
    const std::size_t built = cache.pixelsBuilt();
    EXPECT_EQ(Get(cache, side, side), shown);
    EXPECT_EQ(cache.pixelsBuilt(), built) << "the last frame's picture is still there";

    cache.StartFrame();
    EXPECT_EQ(Get(cache, side, side), shown);
    EXPECT_NE(Get(cache, 1000, 1000), nullptr);
    cache.StartFrame();
    cache.BeginRehearsal(allowance);
    EXPECT_EQ(Get(cache, side, oldHeight), nullptr) << "only pictures asked for a moment ago could make room";
    EXPECT_FALSE(cache.EndRehearsal()) << "nothing a later rehearsal could build";
    EXPECT_EQ(Get(cache, side, side), shown);
    EXPECT_EQ(cache.pixelsBuilt(), built + 1000u * 1000u);

    cache.StartFrame();
    EXPECT_NE(Get(cache, side, oldHeight), nullptr) << "a frame that shows it pushes out the oldest as ever";
}

// A texture the cache scaled may be destroyed and another one made at its address (the text cache does
// it all the time): once told, the cache scales the new one rather than handing back the old picture.
TEST_F(CacheWorld, AForgottenSourceIsScaledAgainFromWhatItShowsNow) {
    ScaledSpriteCache cache(target.renderer());
    SDL_Texture* first = Get(cache, 60, 40);
    ASSERT_NE(first, nullptr);
    const auto before = Shown(cache, first);
    std::vector<Uint32> blue(64 * 48, Argb(255, 0, 0, 255));
    ASSERT_EQ(SDL_UpdateTexture(source, nullptr, blue.data(), 64 * 4), 0);  // the same address, new pixels
    cache.Forget(source);
    SDL_Texture* again = Get(cache, 60, 40);
    ASSERT_NE(again, nullptr);
    const auto after = Shown(cache, again);
    EXPECT_FALSE(Same(before, after));
    const SDL_Color centre = target.PixelAt(30, 20);
    EXPECT_TRUE(centre.b > 200 && centre.r < 40 && centre.g < 40) << int(centre.r) << "," << int(centre.g);
}

}  // namespace
