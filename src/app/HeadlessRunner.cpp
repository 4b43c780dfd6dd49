/*
 * Drives the app from a script by handing Step and Screenshot to a ScriptRunner as hooks, so the
 * frames and pictures a script asks for come back here. Step advances the app; Draw paints it,
 * building the target and renderer on first use. Without frame stats nothing is drawn until a
 * screenshot is asked for.
 */
#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/ScriptRunner.h"
#include "engine/Log.h"

namespace app {

HeadlessRunner::HeadlessRunner(engine::App& app, const HarnessGame* game) : app_(app), game_(game) {}

HeadlessRunner::~HeadlessRunner() {
    // The renderer was built on the target's SDL renderer, so it has to go first.
    renderer_.reset();
    target_.reset();
}

void HeadlessRunner::Step(float dt) {
    const auto start = FrameStats::Clock::now();
    app_.Step(dt);
    if (!stats_) return;
    const auto updated = FrameStats::Clock::now();
    std::string error;
    Draw(error);
    const auto drawn = FrameStats::Clock::now();
    stats_->FirstFrameShown();
    // Without a game to ask, frames are booked under Loading.
    const auto phase = game_ ? game_->CurrentPhase() : HarnessGame::Phase::Loading;
    stats_->Add(FrameStats::Ms(updated - start), FrameStats::Ms(drawn - updated), phase);
}

bool HeadlessRunner::Screenshot(const std::filesystem::path& file, std::string& error) {
    return Draw(error) && target_->SavePng(file, error);
}

bool HeadlessRunner::Draw(std::string& error) {
    const auto& screen = app_.screen();
    if (!target_)
        target_ = std::make_unique<engine::OffscreenTarget>(screen.width, screen.height);
    else
        target_->Resize(screen.width, screen.height);  // keeps the renderer's caches, as a window does
    // Checked before the renderer is built, since that takes the target's SDL renderer.
    if (!target_->ok()) {
        error = "the software renderer is not available";
        return false;
    }
    if (!renderer_) renderer_ = std::make_unique<engine::Renderer>(target_->renderer(), app_);
    renderer_->Render();
    SDL_RenderPresent(target_->renderer());
    return true;
}

int HeadlessRunner::RunScript(const std::filesystem::path& script) {
    ScriptRunner::Hooks hooks;
    hooks.step = [this](float dt) { Step(dt); };
    hooks.screenshot = [this](const std::filesystem::path& file, std::string& error) {
        return Screenshot(file, error);
    };
    hooks.game = game_;
    ScriptRunner runner(app_, hooks);
    std::string error;
    const bool ok = runner.RunFile(script, error);
    if (!ok) std::fprintf(stderr, "solitaire: %s\n", error.c_str());
    // `quit`, the end of the script or a failed line: the app closes as the window closes it, so the
    // next launch finds what a player's would.
    app_.Close();
    // The app is already closed here, so a failed script also closes it; only the frame report is
    // left out.
    if (!ok) return 2;
    if (stats_) std::fputs(stats_->Report().c_str(), stdout);
    return 0;
}

}  // namespace app
