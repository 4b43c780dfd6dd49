// The turned screen's pictures on the software renderer: scaled into the renderer's cache on frames where
// nothing moves, so the frame that turns the phone copies them instead of scaling them. Every frame, before
// the turn, at it and after the table is laid out again, looks exactly as it does without the work ahead.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "screens/ThemeWorld.h"

namespace {

struct Turn {
    std::size_t builtAtTurn = 0;  // pixels scaled into the cache by the frame that turns
    std::size_t builtAfter = 0;   // by the frames that lay the table out again
    std::vector<SDL_Color> still, turned, settled;
};

std::vector<SDL_Color> Picture(const engine::OffscreenTarget& target) {
    std::vector<SDL_Color> pixels;
    pixels.reserve(std::size_t(target.width()) * std::size_t(target.height()));
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) pixels.push_back(target.PixelAt(x, y));
    return pixels;
}

int Differing(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) ++differing;
    return differing;
}

Turn TurnOnTheSoftwareRenderer(bool ahead) {
    Turn run;
    theme_test::ThemeWorld world;
    world.Start();
    engine::OffscreenTarget target(720, 1280);
    EXPECT_TRUE(target.ok());
    engine::Renderer renderer(target.renderer(), world.app());
    renderer.prepareTurnAhead = ahead;
    auto frame = [&] {
        world.Frames(1);
        renderer.Render();
    };
    // The dealt table lies still for two seconds.
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_FALSE(renderer.turnAheadPending()) << "the turned screen is ready";
    run.still = Picture(target);

    world.app().screen().width = 1280;
    world.app().screen().height = 720;
    target.Resize(1280, 720);
    const std::size_t before = renderer.scaledPixelsBuilt();
    frame();
    run.builtAtTurn = renderer.scaledPixelsBuilt() - before;
    run.turned = Picture(target);
    for (int i = 0; i < 60; ++i) frame();
    run.builtAfter = renderer.scaledPixelsBuilt() - before - run.builtAtTurn;
    run.settled = Picture(target);
    return run;
}

TEST(TurnAhead, TheTurnCopiesPicturesScaledWhileTheTableStoodStillAndEveryFrameLooksTheSame) {
    const Turn ahead = TurnOnTheSoftwareRenderer(true);
    const Turn without = TurnOnTheSoftwareRenderer(false);
    EXPECT_GE(without.builtAtTurn, 1280u * 720u) << "without the work ahead, the turn scales a background";
    EXPECT_EQ(ahead.builtAtTurn, 0u) << "every picture of the turned screen was ready";
    EXPECT_EQ(Differing(ahead.still, without.still), 0) << "the work ahead drew something";
    EXPECT_EQ(Differing(ahead.turned, without.turned), 0);
    EXPECT_EQ(Differing(ahead.settled, without.settled), 0);
}

}  // namespace
