// The game's entry point: the window app, or with --headless the automation runner.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/GameScene.h"
#include "app/GameWindow.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptRunner.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/PixelMemory.h"
#include "flow/WinnableCheck.h"

namespace {

// --pref KEY=VALUE: an integer when the value reads as one, otherwise a string.
void StorePrefs(engine::App& app, const app::CommandLine& cl) {
    for (const auto& [key, value] : cl.prefs) {
        char* tail = nullptr;
        const long long n = std::strtoll(value.c_str(), &tail, 10);
        if (!value.empty() && tail && *tail == '\0' && n >= INT32_MIN && n <= INT32_MAX)
            app.prefs().SetInt(key, int(n));
        else
            app.prefs().SetString(key, value);
    }
    if (!cl.prefs.empty()) app.prefs().Save();
}

struct SdlSession {
    bool ok = false;
    explicit SdlSession(bool window) {
        const Uint32 flags = window ? SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS : SDL_INIT_EVENTS;
        ok = SDL_Init(flags) == 0;
        if (!ok) engine::Log::Error(std::string("SDL does not start: ") + SDL_GetError());
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
    }
    ~SdlSession() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

// A script played in the window, in real time: every step is a real frame, and input goes through the
// window as the events a player raises. The window closes at the end, as a player closing it would.
int PlayScriptInWindow(app::GameWindow& window, engine::App& app, const app::GameScene& scene,
                       const std::filesystem::path& script) {
    using Pointer = app::ScriptRunner::Hooks::Pointer;
    app::ScriptRunner::Hooks hooks;
    hooks.step = [&window](float) { window.Frame(); };
    hooks.screenshot = [&window](const std::filesystem::path& file, std::string& error) {
        return window.Screenshot(file, error);
    };
    hooks.game = scene.harness();
    hooks.pointer = [&window](Pointer phase, engine::Vector2 p) {
        window.PushMouse(phase == Pointer::Down ? SDL_MOUSEBUTTONDOWN
                         : phase == Pointer::Up ? SDL_MOUSEBUTTONUP
                                                : SDL_MOUSEMOTION,
                         p);
    };
    hooks.wheel = [&window](engine::Vector2 p, int notches) { window.PushWheel(p, notches); };
    hooks.backKey = [&window] { window.PushKey(SDLK_ESCAPE); };
    hooks.background = [&window](bool away) {
        window.PushWindowEvent(away ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED);
    };
    hooks.resize = [&window](int w, int h) { window.SetSize(w, h); };
    hooks.settleStep = [&window] { window.Frame(); };
    app::ScriptRunner runner(app, hooks);
    std::string error;
    const bool ok = runner.RunFile(script, error);
    if (!ok) std::fprintf(stderr, "solitaire: %s\n", error.c_str());
    window.PushQuit();
    while (window.Frame()) {
    }
    return ok ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    const auto launch = app::FrameStats::Clock::now();
    engine::PixelMemory::Install();  // before anything of SDL allocates
    std::string error;
    auto cl = app::CommandLine::Parse(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "solitaire: %s\n%s", error.c_str(), app::CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(app::CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl->headless) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    } else {
        std::error_code ec;
        std::filesystem::create_directories(cl->options.dataDir, ec);  // the log lives beside the prefs
        engine::Log::SetFile((cl->options.dataDir / "solitaire.log").string());
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }
    SdlSession sdl(!cl->headless);
    if (!sdl.ok) return 1;

    engine::App app(cl->options);
    // An installed game and a build-tree one differ only in where these come from.
    engine::Log::Info("resources: " + app.assetsDir().string() + ", " + app.generatedDir().string());
    StorePrefs(app, *cl);
    if (!cl->openUrlLog.empty()) app.Service<engine::PlatformServices>().SetOpenedUrlLog(cl->openUrlLog);
    app::GameScene scene(app, cl->adsSim);

    if (cl->headless) {
        // The virtual clock makes a run the same on any machine; the winnable check's searches must
        // too, so only their position budget ends them.
        app.Service<flow::WinnableBudget>().maxTime = {};
        if (cl->script.empty()) {
            std::fprintf(stderr, "solitaire: --headless needs --script FILE\n");
            return 2;
        }
        app::HeadlessRunner runner(app, scene.harness());
        app::FrameStats stats(launch);
        if (cl->benchmark) runner.MeasureFrames(&stats);
        return runner.RunScript(cl->script);
    }
    app::GameWindow window(app);
    if (!window.ok()) return 1;
    window.logActivity = cl->windowLog;
    if (!cl->script.empty()) return PlayScriptInWindow(window, app, scene, cl->script);
    window.Run();
    return 0;
}
