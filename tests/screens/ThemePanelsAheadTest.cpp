// The theme dialog's stretched panels on the software renderer: scaled into the renderer's cache while the
// dialog is still hidden, a picture a frame, so the frames that slide it in only copy them. The frames
// meanwhile look exactly as they would without the work ahead.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpritePreload.h"
#include "screens/ThemeWorld.h"

namespace {

struct Opening {
    std::size_t builtBeforeShow = 0, builtWhileShowing = 0;
    std::vector<SDL_Color> hiddenFrame;  // a sample of the last frame before the dialog opens
};

std::vector<SDL_Color> Sample(const engine::OffscreenTarget& target) {
    std::vector<SDL_Color> pixels;
    for (int y = 0; y < target.height(); y += 37)
        for (int x = 0; x < target.width(); x += 23) pixels.push_back(target.PixelAt(x, y));
    return pixels;
}

Opening OpenThemesOnTheSoftwareRenderer(bool ahead) {
    Opening run;
    theme_test::ThemeWorld world;
    world.Start();
    if (!ahead)
        while (world.app().Service<engine::SpritePreload>().TakeSliced()) {
        }
    engine::OffscreenTarget target(world.app().screen().width, world.app().screen().height);
    EXPECT_TRUE(target.ok());
    engine::Renderer renderer(target.renderer(), world.app());
    // Long enough for every page and panel asked for at the end of loading.
    for (int frame = 0; frame < 240; ++frame) {
        world.Frames(1);
        renderer.Render();
    }
    run.builtBeforeShow = renderer.slicedPicturesBuilt();
    run.hiddenFrame = Sample(target);
    world.router().ShowTipTheme(true);
    for (int frame = 0; frame < 40; ++frame) {
        world.Frames(1);
        renderer.Render();
    }
    run.builtWhileShowing = renderer.slicedPicturesBuilt() - run.builtBeforeShow;
    EXPECT_EQ(world.TopName(), "UITipTheme");
    return run;
}

TEST(ThemePanelsAhead, AreScaledWhileTheDialogIsHiddenSoItsShowScalesNoneAndNoHiddenFrameChanges) {
    const Opening ahead = OpenThemesOnTheSoftwareRenderer(true);
    const Opening without = OpenThemesOnTheSoftwareRenderer(false);
    EXPECT_GT(without.builtWhileShowing, 0u) << "the dialog has stretched panels to build";
    EXPECT_EQ(ahead.builtWhileShowing, 0u) << "every panel was ready before the dialog showed";
    EXPECT_GE(ahead.builtBeforeShow, without.builtBeforeShow + without.builtWhileShowing)
        << "what the show needs was built earlier";
    ASSERT_EQ(ahead.hiddenFrame.size(), without.hiddenFrame.size());
    int differing = 0;
    for (std::size_t i = 0; i < ahead.hiddenFrame.size(); ++i) {
        const SDL_Color a = ahead.hiddenFrame[i], b = without.hiddenFrame[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
    }
    EXPECT_EQ(differing, 0) << "the work ahead drew something";
}

}  // namespace
