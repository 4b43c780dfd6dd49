#pragma once
// The desktop window: a phone-shaped, resizable SDL window whose events become the app's pointer events,
// back key, rotation, and background/foreground notices, drawn at the display's refresh rate.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/render/Renderer.h"

namespace app {

class GameWindow {
  public:
    explicit GameWindow(engine::App& app);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    [[nodiscard]] bool ok() const { return renderer_ != nullptr; }
    // Runs until the window closes or the app asks to quit.
    void Run();
    engine::Renderer& renderer() { return *renderer_; }

  private:
    void HandleEvent(const SDL_Event& event);
    void UpdateScreenSize();
    [[nodiscard]] engine::Vector2 ToPixels(int x, int y) const;
    void ToggleFullScreen();

    engine::App& app_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    bool running_ = true;
    bool minimized_ = false;
};

}  // namespace app
