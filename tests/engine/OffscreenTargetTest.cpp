#include "engine/render/OffscreenTarget.h"

#include <gtest/gtest.h>

using engine::OffscreenTarget;

namespace {

bool IsRed(SDL_Color c) {
    return c.r == 255 && c.g == 0 && c.b == 0 && c.a == 255;
}

// A simulated turn swaps the picture, not the renderer: textures made before it (atlas pages, scaled
// sprites, texts) still draw, at the new size, and nothing of the old picture is left.
TEST(OffscreenTarget, ATurnKeepsTheRendererAndItsTextures) {
    OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.ok());
    SDL_Renderer* const renderer = target.renderer();
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, red);
    SDL_FreeSurface(red);
    ASSERT_NE(texture, nullptr);
    const SDL_Rect before{0, 0, 10, 10};
    ASSERT_EQ(SDL_RenderCopy(renderer, texture, nullptr, &before), 0);
    ASSERT_TRUE(IsRed(target.PixelAt(5, 5)));

    target.Resize(100, 200);
    EXPECT_EQ(target.renderer(), renderer);
    EXPECT_EQ(target.width(), 100);
    EXPECT_EQ(target.height(), 200);
    EXPECT_EQ(target.PixelAt(5, 5).a, 0) << "a fresh picture";
    const SDL_Rect below{0, 150, 10, 10};  // beyond the old height
    ASSERT_EQ(SDL_RenderCopy(renderer, texture, nullptr, &below), 0) << SDL_GetError();
    EXPECT_TRUE(IsRed(target.PixelAt(5, 155)));
    EXPECT_EQ(target.PixelAt(150, 50).a, 0) << "outside the new picture";
    SDL_DestroyTexture(texture);
}

}  // namespace
