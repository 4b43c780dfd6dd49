// The whole game on the software renderer, drawn by two renderers at once: one keeps what lies under a
// pop-up's shade as a picture, the other draws every item. Opening the themes, the video offer over them,
// and choosing a theme under the dialog must show the same colours in every frame, and the picture must
// actually be used while the pop-ups stand still.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/UnderlayCache.h"
#include "screens/ThemeWorld.h"

namespace {

using Pixels = std::vector<Uint32>;

Pixels Read(const engine::OffscreenTarget& target) {
    Pixels pixels(std::size_t(target.width()) * std::size_t(target.height()));
    SDL_RenderReadPixels(target.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         target.width() * 4);
    return pixels;
}

// Pixels whose colour differs by more than two levels in a channel. The screen's alpha is left out: no
// display shows it. Up to two levels is rounding: the sprite cache swaps a steadily faded picture for a
// faded copy, which SDL rounds a level apart, and when it does depends on what each renderer drew (the
// one with the picture draws the covered items less often, and both draw ahead for a turn while idle);
// a pop-up over the theme dialog blends that over a second shade. A stale picture is off by far more.
std::size_t ColoursDiffering(const Pixels& a, const Pixels& b) {
    const auto apart = [](Uint32 x, Uint32 y, int shift) {
        return std::abs(int((x >> shift) & 0xFF) - int((y >> shift) & 0xFF)) > 2;
    };
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += apart(a[i], b[i], 0) || apart(a[i], b[i], 8) || apart(a[i], b[i], 16) ? 1 : 0;
    return n;
}

struct TwoRenderers {
    theme_test::ThemeWorld& world;
    engine::OffscreenTarget keptTarget, plainTarget;
    engine::Renderer kept, plain;
    int framesDiffering = 0;

    explicit TwoRenderers(theme_test::ThemeWorld& w)
        : world(w),
          keptTarget(w.app().screen().width, w.app().screen().height),
          plainTarget(w.app().screen().width, w.app().screen().height),
          kept(keptTarget.renderer(), w.app()),
          plain(plainTarget.renderer(), w.app()) {
        plain.underlay()->enabled = false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Frames(1);
            kept.Render();
            plain.Render();
            if (ColoursDiffering(Read(keptTarget), Read(plainTarget)) != 0) ++framesDiffering;
        }
    }
    [[nodiscard]] std::size_t fromPicture() const { return kept.underlay()->framesFromPicture(); }
};

TEST(UnderlayPicture, ThemesAndTheVideoOfferOverThemLookTheSameDrawnFromThePicture) {
    theme_test::ThemeWorld world;
    world.Store("DataSettingSave", R"({"UnLockTheme":[0,8]})");
    world.Start();
    TwoRenderers draw(world);
    draw.Frames(30);
    EXPECT_EQ(draw.fromPicture(), 0u) << "nothing covers the table";

    world.router().ShowTipTheme(true);
    draw.Frames(60);
    const std::size_t overThemes = draw.fromPicture();
    EXPECT_GT(overThemes, 20u) << "the table under the theme dialog was drawn from the picture";

    ASSERT_TRUE(world.Press(9, "UnLock"));  // the table changes under the dialog: background, card backs
    draw.Frames(30);
    ASSERT_TRUE(world.Press(44, "Lock"));
    ASSERT_NE(world.PopUp("UITipNewSkinVideoGet"), nullptr);
    draw.Frames(60);
    EXPECT_GT(draw.fromPicture(), overThemes + 20)
        << "the theme dialog under the offer was drawn from the picture";
    EXPECT_EQ(draw.framesDiffering, 0);
}

}  // namespace
