// Automation script lines (one a line) run by ScriptRunner::RunLine on a headless app with the game
// scene. Commands that write files (screenshot, dump, prefs) are left out.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/GameScene.h"
#include "app/ScriptRunner.h"
#include "engine/App.h"

namespace {

// Game time is free in a script but not in a fuzzer: past this many frames a step does nothing.
constexpr int kFrameBudget = 2000;

bool WritesFiles(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::string first;
    in >> first;
    return first == "screenshot" || first == "dump" || first == "prefs";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AppOptions options = fuzz::HeadlessOptions();
    options.screen.width = 720;
    options.screen.height = 1280;
    engine::App app(options);
    app::GameScene scene(app);
    int frames = 0;
    app::ScriptRunner::Hooks hooks;
    hooks.step = [&](float dt) {
        if (++frames <= kFrameBudget) app.Step(dt);
    };
    hooks.game = scene.harness();
    app::ScriptRunner runner(app, hooks);

    std::istringstream script{std::string(fuzz::Text(data, size))};
    for (std::string line; std::getline(script, line) && !runner.quitRequested();) {
        if (WritesFiles(line)) continue;
        std::string error;
        (void)runner.RunLine(line, error);
    }
    (void)runner.Dump();
    (void)runner.PrefsDump();
    return 0;
}
