// Atlas pages a screen asks for ahead are decoded on a worker, so the frame that asks spends nothing on
// the file; the texture is made on the main thread on a frame where nothing moves once the picture has
// arrived (or at once when a draw needs it), and a renderer that is gone by then is not touched.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/App.h"
#include "engine/WorkerTasks.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpritePreload.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/RenderFixture.h"
#include "support/TempDir.h"

namespace {

// Runs frames until every worker's result has been handed to the main thread.
bool DeliverWorkers(engine::App& app) {
    for (int tries = 0; tries < 2000; ++tries) {
        if (app.Service<engine::WorkerTasks>().Pending() == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        app.StepFrames(1, 1.f / 60.f);
    }
    return false;
}

TEST(PagesAhead, AreDecodedOnAWorkerAndReachOnlyARendererStillThere) {
    for (const bool rendererStays : {true, false}) {
        SCOPED_TRACE(rendererStays ? "renderer stays" : "renderer gone first");
        engine::App app;
        engine::OffscreenTarget target(64, 64);
        ASSERT_TRUE(target.ok());
        auto renderer = std::make_unique<engine::Renderer>(target.renderer(), app);
        app.Service<engine::SpritePreload>().Request("UI", "panel_dialog");
        app.Service<engine::SpritePreload>().Request("UI", "panel_dialog");  // asked twice, decoded once
        renderer->Render();
        EXPECT_EQ(app.Service<engine::WorkerTasks>().Pending(), 1) << "the page is not on its way";
        renderer->Render();
        EXPECT_EQ(app.Service<engine::WorkerTasks>().Pending(), 1);
        if (!rendererStays) renderer.reset();
        ASSERT_TRUE(DeliverWorkers(app));
        if (rendererStays) {
            const auto* frame = renderer->FindSprite("UI", "panel_dialog");
            ASSERT_NE(frame, nullptr);
            EXPECT_NE(frame->texture, nullptr);
            EXPECT_GT(frame->left + frame->right, 0) << "the nine-slice borders came with the page";
        }
    }
}

// Making a large page's texture costs about a frame: frames that move must not pay for it on top of
// their drawing, unless they draw from that page.
TEST(PagesAhead, BecomeTexturesOnAStillFrameOrWhenADrawNeedsThemFirst) {
    for (const bool drawNeedsIt : {false, true}) {
        SCOPED_TRACE(drawNeedsIt ? "a moving frame draws from the page" : "the table comes to rest");
        engine::App app;
        engine::OffscreenTarget target(64, 64);
        ASSERT_TRUE(target.ok());
        engine::Renderer renderer(target.renderer(), app);
        renderer.prepareTurnAhead = false;  // only the page is work ahead here
        const int moving = app.AddFrameHook(engine::App::FramePhase::Late, [&] { app.MarkChanged(); });
        app.Service<engine::SpritePreload>().Request("UI", "panel_dialog");
        renderer.Render();
        ASSERT_TRUE(DeliverWorkers(app));
        app.StepFrames(1);
        renderer.Render();
        EXPECT_TRUE(renderer.stillWorkPending()) << "a frame that moved made the page's texture";
        if (drawNeedsIt) {
            const auto* frame = renderer.FindSprite("UI", "panel_dialog");
            ASSERT_NE(frame, nullptr);
            EXPECT_NE(frame->texture, nullptr);
            EXPECT_FALSE(renderer.stillWorkPending()) << "the page was made twice";
            continue;
        }
        app.RemoveFrameHook(moving);
        app.StepFrames(1);
        renderer.Render();
        EXPECT_FALSE(renderer.stillWorkPending()) << "the still frame left the page waiting";
        const auto* frame = renderer.FindSprite("UI", "panel_dialog");
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(frame->texture, nullptr);
    }
}

// A hidden dialog's stretched pictures are built ahead one a frame, but none while a fade runs: a
// full-screen panel costs about a frame, which a screen fading in has no room for beside its blending.
TEST(PicturesAhead, AreBuiltOneAFrameAndNoneWhileAFadeRuns) {
    testing_support::TempDir dir;
    testing_support::WriteRenderFixture(dir.path());
    engine::AppOptions options;
    options.generatedDir = dir.path();
    options.screen.width = 200;
    options.screen.height = 100;
    engine::App app(options);
    engine::OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.ok());
    engine::Renderer renderer(target.renderer(), app);
    renderer.prepareTurnAhead = false;  // only the pictures are work ahead here
    engine::Node& canvas = app.CreateNode("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto* fading =
        testing_support::Box(canvas, "fading", {0, 0, 60, 40}).AddComponent<engine::Image>("F", "frame");
    fading->type = engine::Image::Type::Sliced;
    engine::Node& dialog = canvas.CreateChild("Dialog");
    for (int i = 0; i < 2; ++i) {
        auto* panel =
            testing_support::Box(dialog, "panel", {10.f + 5 * float(i), 10, 150.f + 10 * float(i), 80})
                .AddComponent<engine::Image>("F", "frame");
        panel->type = engine::Image::Type::Sliced;
    }
    dialog.SetActive(false);
    app.Service<engine::SpritePreload>().RequestSliced(dialog.Weak());
    float alpha = 0.2f;
    const int fade = app.AddFrameHook(engine::App::FramePhase::Late, [&] {
        alpha += 0.05f;
        fading->SetColor({1, 1, 1, alpha});
    });
    // Its first frame is the one a fade cannot be told from: it may build one.
    app.StepFrames(1);
    renderer.Render();
    const std::size_t fadeStarted = renderer.slicedPicturesBuilt();
    for (int i = 0; i < 3; ++i) {
        app.StepFrames(1);
        renderer.Render();
    }
    const std::size_t fadeOnly = renderer.slicedPicturesBuilt();
    EXPECT_EQ(fadeOnly, fadeStarted) << "a frame of the fade built a picture ahead";
    EXPECT_TRUE(renderer.stillWorkPending());
    app.RemoveFrameHook(fade);
    for (int i = 0; i < 3 && renderer.stillWorkPending(); ++i) {
        const std::size_t before = renderer.slicedPicturesBuilt();
        app.StepFrames(1);
        renderer.Render();
        EXPECT_EQ(renderer.slicedPicturesBuilt(), before + 1) << "one picture a frame";
    }
    EXPECT_EQ(renderer.slicedPicturesBuilt(), 3u) << "the fading picture and the dialog's two";
    EXPECT_FALSE(renderer.stillWorkPending());
}

}  // namespace
