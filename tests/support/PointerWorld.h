#pragma once
// A headless app with a 720 x 1280 screen at 320 dpi (drag threshold 32 px) and one unscaled canvas,
// driven by taps and drags given in screen coordinates (y up).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"

namespace testing_support {

class PointerWorld : public ::testing::Test {
  protected:
    PointerWorld() : app(Options()), events(app.Service<engine::EventSystem>()) {
        canvas = &app.CreateNode("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.screen = {720, 1280, 320, {}};
        return o;
    }
    // Screen coordinates (y up) to the window coordinates the input API takes.
    static engine::Vector2 W(engine::Vector2 screen) { return {screen.x, 1280 - screen.y}; }
    void Tap(engine::Vector2 screen) {
        events.PointerDown(W(screen));
        events.PointerUp(W(screen));
        app.Step(1.f / 60);
    }
    // Press, move in steps of one frame each, release.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
        events.PointerDown(W(from));
        app.Step(1.f / 60);
        for (int i = 1; i <= steps; ++i) {
            events.PointerMove(W(engine::Vector2::Lerp(from, to, float(i) / float(steps))));
            app.Step(1.f / 60);
        }
        events.PointerUp(W(to));
        app.Step(1.f / 60);
    }

    std::vector<std::string> log;  // outlives the app, whose components may still write to it
    engine::App app;
    engine::EventSystem& events;
    engine::Node* canvas = nullptr;
};

}  // namespace testing_support
