#pragma once
// The automation runner: no window, a virtual clock stepped at 60 frames a second only as the script
// says, and screenshots from a software renderer of the simulated screen's size.

#include <filesystem>
#include <memory>
#include <string>

#include "app/FrameStats.h"
#include "engine/App.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"

namespace app {

class HarnessGame;

class HeadlessRunner {
  public:
    HeadlessRunner(engine::App& app, const HarnessGame* game);
    // With frame stats, every frame is also drawn and both times are recorded.
    void MeasureFrames(FrameStats* stats) { stats_ = stats; }
    ~HeadlessRunner();

    // Runs the script file; answers the process exit status (0 on success) and prints errors.
    int RunScript(const std::filesystem::path& script);
    bool Screenshot(const std::filesystem::path& file, std::string& error);

  private:
    engine::App& app_;
    const HarnessGame* game_;
    std::unique_ptr<engine::OffscreenTarget> target_;
    std::unique_ptr<engine::Renderer> renderer_;
    FrameStats* stats_ = nullptr;

    void Step(float dt);
    bool Draw(std::string& error);
};

}  // namespace app
