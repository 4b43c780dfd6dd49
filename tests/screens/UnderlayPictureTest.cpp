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
#include "screens/TargetPixels.h"
#include "screens/ThemeWorld.h"

namespace {

using screens_test::ColoursDiffering;
using screens_test::Read;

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
