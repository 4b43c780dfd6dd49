#include "app/GameWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/OffscreenTarget.h"

namespace app {
namespace {

// On a Linux desktop without a GPU device (a virtual display, a container, a thin client), OpenGL is
// Mesa's software rasterizer: it loads LLVM (about 75 MB resident before the first frame) and takes
// several times longer per frame than SDL's own software renderer with our scaled-sprite cache. There
// the window draws in software onto its own framebuffer. A driver the user picked is left alone.
bool WithoutGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (std::getenv("SDL_RENDER_DRIVER")) return false;
    if (const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        software && std::strcmp(software, "0") != 0)
        return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return false;
    }
    return true;
#else
    return false;
#endif
}

}  // namespace

GameWindow::GameWindow(engine::App& app) : app_(app) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches, not twice
    const bool software = WithoutGpu();
    // Else SDL would show the software picture through an OpenGL texture, loading the rasterizer anyway.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const auto& screen = app.screen();
    // A phone on a desktop: the simulated screen, halved while it would not fit a usual monitor.
    int w = screen.width, h = screen.height;
    while (h > 1000 || w > 1800) w /= 2, h /= 2;
    window_ = SDL_CreateWindow("Solitaire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        engine::Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return;
    }
    if (!software)
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) {
        if (!software)
            engine::Log::Warning(std::string("no accelerated renderer, drawing in software: ") +
                                 SDL_GetError());
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        engine::Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    softwareWindow_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    engine::Log::Info(std::string("renderer: ") + (info.name ? info.name : "?") +
                      (software ? " (no GPU)" : ""));
    UpdateScreenSize();
    renderer_ = std::make_unique<engine::Renderer>(sdlRenderer_, app_);
    // Stepping aside on the desktop is minimising; the window events then pause the game.
    app_.Service<engine::PlatformServices>().SetMoveToBack([this] { SDL_MinimizeWindow(window_); });
    // A click on one of our notifications brings the game back.
    app_.Service<engine::PlatformServices>().SetRaiseWindow([this] {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    });
    // A result from another thread (a web request) wakes a window asleep on its event queue.
    app_.mainThread().SetWakeUp([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
}

GameWindow::~GameWindow() {
    app_.mainThread().SetWakeUp(nullptr);
    app_.Service<engine::PlatformServices>().SetMoveToBack(nullptr);
    app_.Service<engine::PlatformServices>().SetRaiseWindow(nullptr);
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void GameWindow::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    if (w <= 0 || h <= 0) return;
    auto& screen = app_.screen();
    if (screen.width != w || screen.height != h) {
        // A resized window is a new device screen; the safe area of a simulated notch no longer applies.
        screen.safeArea = {};
        screen.width = w;
        screen.height = h;
    }
}

engine::Vector2 GameWindow::ToPixels(int x, int y) const {
    // Window coordinates are points; the renderer's pixels may be more on a high-density display.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const auto& screen = app_.screen();
    return {float(x) * float(screen.width) / float(ww), float(y) * float(screen.height) / float(wh)};
}

void GameWindow::ToggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::HandleEvent(const SDL_Event& e) {
    auto& events = app_.Service<engine::EventSystem>();
    switch (e.type) {
        case SDL_QUIT:
            app_.Close();
            running_ = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) events.PointerDown(ToPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            events.PointerMove(ToPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            // Natural-scrolling systems report the wheel flipped; the list wants the turn itself.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            events.Scroll(ToPixels(e.wheel.mouseX, e.wheel.mouseY),
                          {flip * float(e.wheel.x), flip * float(e.wheel.y)});
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) events.PointerUp(ToPixels(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto& s = app_.screen();
            const engine::Vector2 p{e.tfinger.x * float(s.width), e.tfinger.y * float(s.height)};
            if (e.type == SDL_FINGERDOWN) events.PointerDown(p);
            if (e.type == SDL_FINGERMOTION) events.PointerMove(p);
            if (e.type == SDL_FINGERUP) events.PointerUp(p);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) events.BackKey();
            if (e.key.keysym.sym == SDLK_F11) ToggleFullScreen();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                redraw_ = true;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    app_.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (minimized_) app_.SetPaused(false);
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    app_.SetFocused(false);
                    app_.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    app_.SetPaused(false);
                    app_.SetFocused(true);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void GameWindow::Run() {
    while (StepAndDraw()) WaitForNextFrame();
}

bool GameWindow::Frame() {
    const bool stillOpen = StepAndDraw();
    // A script's frames keep the pace of busy ones, whether or not anything moves.
    const double shortest = minimized_ ? FramePacer::kMinimizedFrame : FramePacer::kFrame;
    if (const double left = shortest - SecondsSince(last_); stillOpen && left > 0)
        SDL_Delay(Uint32(std::lround(left * 1000.0)));
    return stillOpen;
}

bool GameWindow::StepAndDraw() {
    if (!open()) return false;
    const Uint64 start = SDL_GetPerformanceCounter();
    if (last_ == 0) last_ = start;
    for (SDL_Event e; SDL_PollEvent(&e);) HandleEvent(e);
    if (!running_) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = float(double(now - last_) / double(SDL_GetPerformanceFrequency()));
    last_ = now;
    app_.Step(dt, FramePacer::Longest(std::exchange(slept_, 0.0)));
    // A frame that changed nothing is not drawn again, unless the window lost its picture.
    const bool draw = (app_.TakeChanged() || redraw_) && !minimized_;
    if (draw) {
        DrawAndShow();
        redraw_ = false;
    } else if (!minimized_) {
        // A still frame readies, unseen, what a turn of the window would show and the pages decoded ahead.
        renderer_->PrepareWhileIdle();
    }
    if (logActivity) TallyFrame(draw, start);
    return open();
}

// A software window keeps its picture in its own framebuffer: a frame where only words changed draws and
// shows only around them. Anywhere else, and after the window lost its picture, the whole frame.
void GameWindow::DrawAndShow() {
    if (redraw_ || !softwareWindow_) {
        renderer_->Render();
        SDL_RenderPresent(sdlRenderer_);
        return;
    }
    const std::optional<SDL_Rect> area = renderer_->RenderChanged();
    if (!area) {
        SDL_RenderPresent(sdlRenderer_);
    } else if (area->w > 0 && area->h > 0) {
        SDL_RenderFlush(sdlRenderer_);
        SDL_UpdateWindowSurfaceRects(window_, &*area, 1);
    }
}

void GameWindow::TallyFrame(bool drawn, Uint64 start) {
    Activity& a = activity_;
    if (a.since == 0) a = {start, 0, 0, renderer_->turnRehearsals(), 0};
    ++a.wakes;
    a.drawn += drawn;
    a.busy += SecondsSince(start);
    if (SecondsSince(a.since) < 1) return;
    char line[160];
    std::snprintf(line, sizeof line, "window: %d wakes, %d drawn, %zu turn-ahead steps, %.1f ms in frames",
                  a.wakes, a.drawn, renderer_->turnRehearsals() - a.rehearsalsBefore, a.busy * 1000);
    engine::Log::Info(line);
    a = {SDL_GetPerformanceCounter(), 0, 0, renderer_->turnRehearsals(), 0};
}

double GameWindow::SecondsSince(Uint64 counter) {
    return double(SDL_GetPerformanceCounter() - counter) / double(SDL_GetPerformanceFrequency());
}

void GameWindow::WaitForNextFrame() {
    if (redraw_ && !minimized_) return;  // the window lost its picture: draw it at once
    double idleFor = app_.IdleFor();
    // Work ahead (a turn's pictures, decoded pages) goes on in still frames, at the busy frame rate, until
    // it is done.
    if (renderer_->stillWorkPending() && !minimized_) idleFor = std::min(idleFor, FramePacer::kFrame);
    const FramePacer::Wait wait = FramePacer::Next(idleFor, SecondsSince(last_), minimized_);
    if (!wait.onEvents) {
        // A software window reports vsync and never waits, so the frame rate is held here.
        if (wait.seconds > 0) SDL_Delay(Uint32(std::lround(wait.seconds * 1000.0)));
        return;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    if (wait.seconds >= double(kLongestTimeout) / 1000.0)
        SDL_WaitEvent(nullptr);
    else if (wait.seconds > 0)
        SDL_WaitEventTimeout(nullptr, int(std::ceil(wait.seconds * 1000.0)));
    slept_ = SecondsSince(start);
}

// ---- automation

SDL_Point GameWindow::ToPoints(engine::Vector2 pixels) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const auto& screen = app_.screen();
    return {int(std::lround(pixels.x * float(ww) / float(std::max(1, screen.width)))),
            int(std::lround(pixels.y * float(wh) / float(std::max(1, screen.height))))};
}

void GameWindow::PushMouse(Uint32 type, engine::Vector2 pixels) {
    const SDL_Point p = ToPoints(pixels);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(window_);
        e.motion.x = p.x, e.motion.y = p.y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x, e.button.y = p.y;
    }
    SDL_PushEvent(&e);
}

void GameWindow::PushWheel(engine::Vector2 pixels, int notches) {
    const SDL_Point p = ToPoints(pixels);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window_);
    e.wheel.y = notches;
    e.wheel.preciseY = float(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = p.x, e.wheel.mouseY = p.y;
    SDL_PushEvent(&e);
}

void GameWindow::PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

void GameWindow::PushWindowEvent(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_);
    e.window.event = Uint8(event);
    SDL_PushEvent(&e);
}

void GameWindow::PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void GameWindow::SetSize(int width, int height) {
    // The window manager may refuse or adjust; the size-change event then reports what was given.
    SDL_SetWindowSize(window_, width, height);
}

bool GameWindow::Screenshot(const std::filesystem::path& file, std::string& error) {
    renderer_->Render();
    return engine::SaveRendererPng(sdlRenderer_, file, error);
}

}  // namespace app
