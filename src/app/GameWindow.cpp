#include "app/GameWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/OffscreenTarget.h"

namespace app {

GameWindow::GameWindow(engine::App& app) : app_(app) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches, not twice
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
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) {
        engine::Log::Warning(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        engine::Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    UpdateScreenSize();
    renderer_ = std::make_unique<engine::Renderer>(sdlRenderer_, app_);
    // Stepping aside on the desktop is minimising; the window events then pause the game.
    app_.Service<engine::PlatformServices>().SetMoveToBack([this] { SDL_MinimizeWindow(window_); });
}

GameWindow::~GameWindow() {
    app_.Service<engine::PlatformServices>().SetMoveToBack(nullptr);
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
    while (Frame()) {
    }
}

bool GameWindow::Frame() {
    if (!open()) return false;
    const double frequency = double(SDL_GetPerformanceFrequency());
    if (last_ == 0) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdlRenderer_, &info);
        vsync_ = info.flags & SDL_RENDERER_PRESENTVSYNC;
        last_ = SDL_GetPerformanceCounter();
    }
    for (SDL_Event e; SDL_PollEvent(&e);) HandleEvent(e);
    if (!running_) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = float(double(now - last_) / frequency);
    last_ = now;
    app_.Step(dt);
    renderer_->Render();
    SDL_RenderPresent(sdlRenderer_);
    if (minimized_) SDL_Delay(50);  // nothing to show: do not spin
    if (!vsync_) {
        // Without vsync, hold the frame rate at 60 rather than burning a core.
        const double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < 1.0 / 60.0) SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
    }
    return open();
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
