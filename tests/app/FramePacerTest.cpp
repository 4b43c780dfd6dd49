// The window's pace on the real game, lived in virtual time: after each frame the window waits as
// FramePacer says (the frame itself taking no time), and the next frame covers the wait. A table
// nobody touches must wake the window only for what is due, and draw only the clock's seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/FramePacer.h"
#include "app/GameScene.h"
#include "app/HarnessGame.h"
#include "engine/App.h"
#include "engine/Node.h"
#include "flow/DeviceOrientationChange.h"
#include "support/TempDir.h"

namespace {

struct StillWindow {
    testing_support::TempDir dir;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<app::GameScene> scene;

    // What the window did between two moments.
    struct Tally {
        int wakes = 0;  // frames run
        int drawn = 0;  // of which changed what the screen shows
        int ticks = 0;  // seconds the game clock counted
    };

    StillWindow() {
        engine::AppOptions options;
        options.dataDir = dir.path() / "data";
        options.screen = {720, 1280, 320, {}};
        options.seed = 7;
        app = std::make_unique<engine::App>(options);
        scene = std::make_unique<app::GameScene>(*app);
        // A debug build's frame-rate overlay shows a new rate after every half second of frames.
        if (engine::Node* overlays = app->FindByPath("DevelopmentOverlays")) overlays->SetActive(false);
    }

    [[nodiscard]] double now() const { return app->clock().time(); }
    [[nodiscard]] int ClockSeconds() const {
        nlohmann::json dump;
        scene->harness()->Dump(dump);
        return dump.value("time", 0);
    }
    // The window's next frame: its wait, rounded up to the millisecond as the event queue's timeout
    // is, then the frame. Answers false when the app would sleep until input.
    bool Wake(Tally& tally) {
        const app::FramePacer::Wait wait = app::FramePacer::Next(app->IdleFor(), 0, false);
        if (std::isinf(wait.seconds)) return false;
        const double waited = std::ceil(wait.seconds * 1000) / 1000;
        const int clockBefore = ClockSeconds();
        app->Step(float(waited), app::FramePacer::Longest(wait.onEvents ? waited : 0));
        ++tally.wakes;
        tally.drawn += app->TakeChanged();
        tally.ticks += ClockSeconds() - clockBefore;
        return true;
    }
    Tally LiveUntil(double time) {
        Tally tally;
        while (now() < time && Wake(tally)) {
        }
        return tally;
    }
};

TEST(FramePacer, AStillTableWakesTheWindowOnlyForWhatIsDueAndDrawsOnlyTheClocksSeconds) {
    StillWindow window;
    // Launch: the loading screen, the deal, until the table lies still for more than a frame.
    StillWindow::Tally launch;
    while (window.now() < 8 &&
           !(window.scene->harness()->CurrentPhase() == app::HarnessGame::Phase::Play &&
             window.app->IdleFor() > app::FramePacer::kFrame))
        ASSERT_TRUE(window.Wake(launch)) << "the clock runs: the window never sleeps until input";
    ASSERT_LT(window.now(), 8) << "the table was dealt and came to rest";

    // The first seconds on the table, while the remote configuration is still awaited and its
    // readers poll for it: the polls wake the window, but nothing on screen changes except the clock.
    const double shown = window.now();
    const StillWindow::Tally first = window.LiveUntil(10);
    EXPECT_GE(first.ticks, int(10 - shown) - 1);
    EXPECT_LE(first.drawn, first.ticks + 1) << "one frame for each new time, and at most one more";

    // Once everything has started: the clock's seconds wake the window, a few frames each (the tick,
    // the step that shows the new time, the frame that finds nothing more to do), and so does the
    // screen-size watch's poll, which draws nothing.
    window.LiveUntil(20);
    const double from = window.now();
    const StillWindow::Tally still = window.LiveUntil(from + 10);
    EXPECT_NEAR(still.ticks, 10, 1) << "the game's clock keeps the real one's time while the window sleeps";
    EXPECT_LE(still.drawn, still.ticks + 1);
    EXPECT_GE(still.drawn, still.ticks - 1) << "every new time is drawn (the last one just after)";
    const int polls = int(10 / flow::DeviceOrientationChange::CheckDelay) + 1;
    EXPECT_LE(still.wakes, polls + 3 * still.ticks + 3) << "no wake-ups but those due";
}

// How long the window waits after a frame, by what the app needs next. Seconds in the cases are from
// the start of the frame just run.
TEST(FramePacer, AStillAppSleepsOnItsEventsUntilItsNextDueFrameHoweverFarAndABusyOneKeepsTheFrameRate) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    constexpr double kFrame = app::FramePacer::kFrame;
    const struct {
        const char* what;
        double idleFor, spent;
        bool minimized;
        double wait;
        bool onEvents;
    } cases[] = {
        {"busy: the rest of a 60 Hz frame", 0, 0.004, false, kFrame - 0.004, false},
        {"busy, after a frame longer than that", 0, 0.03, false, 0, false},
        {"a frame wanted within this one", 0.01, 0.004, false, kFrame - 0.004, false},
        {"busy while minimised: 20 frames a second", 0, 0.004, true, 0.05 - 0.004, false},
        {"the clock's next second", 0.7, 0.004, false, 0.7 - 0.004, true},
        {"a routine's wait half a minute off", 30, 0.004, false, 30 - 0.004, true},
        {"nothing due: only input", kNever, 0.004, false, kNever, true},
        {"still while minimised", 12, 0.004, true, 12 - 0.004, true},
    };
    for (const auto& c : cases) {
        const auto wait = app::FramePacer::Next(c.idleFor, c.spent, c.minimized);
        if (std::isinf(c.wait))
            EXPECT_TRUE(std::isinf(wait.seconds)) << c.what;
        else
            EXPECT_NEAR(wait.seconds, c.wait, 1e-9) << c.what;
        EXPECT_EQ(wait.onEvents, c.onEvents) << c.what;
    }
    // The frame after a sleep covers it, on top of what an ordinary frame may take.
    EXPECT_FLOAT_EQ(app::FramePacer::Longest(0), engine::Clock::kMaxDeltaTime);
    EXPECT_FLOAT_EQ(app::FramePacer::Longest(30), 30 + engine::Clock::kMaxDeltaTime);
}

}  // namespace
