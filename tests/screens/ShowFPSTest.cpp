// The development frame-rate overlay: the rate of the frames the app was given, refreshed twice a
// second of app time, so a slow machine never makes a headless run draw something new.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "screens/ShowFPS.h"

namespace {

struct OverlayWorld : ::testing::Test {
    engine::App app;
    engine::Node& node = app.CreateNode("ShowFPS");
    screens::ShowFPS* overlay = node.AddComponent<screens::ShowFPS>();
    engine::Text* text() { return node.GetComponent<engine::Text>(); }
};

TEST_F(OverlayWorld, ShowsTheRateOfTheFramesItWasGiven) {
    app.Advance(1.1, 1.f / 30.f);
    EXPECT_EQ(text()->text(), "FPS:30.00");
    app.Advance(1.1, 1.f / 60.f);
    EXPECT_EQ(text()->text(), "FPS:60.00");
}

TEST_F(OverlayWorld, RealTimePassingBetweenFramesChangesNothing) {
    app.Advance(0.75);  // between two refreshes
    const std::string shown = text()->text();
    (void)app.TakeChanged();
    // A frame that took the machine longer than the refresh interval, as under a sanitizer on a busy
    // machine: the clock was stepped by a sixtieth of a second, so the overlay has nothing new.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    app.StepFrames(1);
    EXPECT_EQ(text()->text(), shown);
    EXPECT_FALSE(app.TakeChanged());
}

}  // namespace
