// A large texture made on the main thread takes the block a worker touched for it, so its first touch of
// fresh memory is not the main thread's; a texture of another size is served as usual.
#include "engine/render/PixelMemory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/render/OffscreenTarget.h"

namespace {

TEST(PixelMemory, ATextureTakesTheBlockTouchedForItsSizeAndNoOtherSize) {
    engine::PixelMemory::Install();  // the same allocation and freeing as SDL's own, so safe at any time
    ASSERT_TRUE(engine::PixelMemory::installed());
    engine::OffscreenTarget target(8, 8);
    ASSERT_TRUE(target.ok());
    const int w = 1000, h = 700;
    std::thread worker([&] { engine::PixelMemory::TouchAhead(std::size_t(w) * std::size_t(h) * 4); });
    worker.join();
    const std::size_t before = engine::PixelMemory::handedOut();

    SDL_Texture* other =
        SDL_CreateTexture(target.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h + 300);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(engine::PixelMemory::handedOut(), before) << "a texture of another size took the block";
    SDL_Texture* page =
        SDL_CreateTexture(target.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(engine::PixelMemory::handedOut(), before + 1) << "the texture did not take the touched block";
    // The block is the texture's own: written whole, and freed with it.
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h), 0xFF336699u);
    EXPECT_EQ(SDL_UpdateTexture(page, nullptr, pixels.data(), w * 4), 0);
    SDL_DestroyTexture(page);
    SDL_DestroyTexture(other);
}

}  // namespace
