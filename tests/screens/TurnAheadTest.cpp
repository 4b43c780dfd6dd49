// The turned screen's pictures on the software renderer: scaled into the renderer's cache on frames where
// nothing moves, so the frame that turns the phone copies them instead of scaling them. Every frame, before
// the turn, at it and after the table is laid out again, looks exactly as it does without the work ahead.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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

// What happens on the still table before the turn, then the frames until the turned screen is ready.
using BeforeTurn = std::function<void(theme_test::ThemeWorld&, const std::function<void()>& frame)>;

Turn TurnOnTheSoftwareRenderer(bool ahead, const BeforeTurn& beforeTurn = {}) {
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
    if (beforeTurn) {
        beforeTurn(world, frame);
        for (int i = 0; i < 120 && renderer.turnAheadPending(); ++i) frame();
        EXPECT_FALSE(renderer.turnAheadPending()) << "ready again";
    }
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

// A text taking new words needs only the texts looked at again; anything else, every picture. After a
// score's new words, then a picture tinted while those were being readied, the turn still finds every
// picture built.
TEST(TurnAhead, AfterNewWordsAndThenATintedPictureEveryPictureOfTheTurnedScreenIsReadyAgain) {
    const BeforeTurn changes = [](theme_test::ThemeWorld& world, const std::function<void()>& frame) {
        engine::Text* score = nullptr;
        for (engine::Text* text : world.app().FindObjectsOfType<engine::Text>())
            if (text->node().name() == "textScore") score = text;
        // A picture of the table that no button tints back: the first mid-sized one outside buttons.
        engine::Image* picture = nullptr;
        for (engine::Image* image : world.app().FindObjectsOfType<engine::Image>()) {
            const engine::Node* parent = image->node().parent();
            const engine::Rect r = image->node().WorldRect();
            if (!picture && !image->node().GetComponent<engine::Button>() &&
                !(parent && parent->GetComponent<engine::Button>()) && r.width * r.height > 2000 &&
                r.width * r.height < 100000)
                picture = image;
        }
        ASSERT_TRUE(score && picture);
        // Within a frame, as input and routines change things.
        engine::App& app = world.app();
        const auto inFrame = [&](std::function<void()> change) {
            auto id = std::make_shared<int>();
            *id = app.AddFrameHook(engine::App::FramePhase::Input, [&app, id, change] {
                change();
                app.RemoveFrameHook(*id);
            });
            frame();
        };
        inFrame([score] { score->SetText("98765"); });
        // A tint is a picture of its own, in either orientation.
        inFrame([picture] { picture->SetColor({0.8f, 0.9f, 1, 1}); });
        inFrame([score] { score->SetText("43210"); });
    };
    const Turn ahead = TurnOnTheSoftwareRenderer(true, changes);
    const Turn without = TurnOnTheSoftwareRenderer(false, changes);
    EXPECT_EQ(ahead.builtAtTurn, 0u) << "the tinted picture's turned copy was built ahead too";
    EXPECT_EQ(Differing(ahead.still, without.still), 0);
    EXPECT_EQ(Differing(ahead.turned, without.turned), 0);
    EXPECT_EQ(Differing(ahead.settled, without.settled), 0);
}

}  // namespace
