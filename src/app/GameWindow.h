#pragma once
// The desktop window: a phone-shaped, resizable SDL window whose events become the app's pointer events,
// back key, rotation, and background/foreground notices. It draws only frames that changed, at most 60
// a second, and sleeps on the event queue while nothing moves, until the app next needs a frame.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/FramePacer.h"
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
    // Runs until the window closes or the app asks to quit, sleeping between frames while it can.
    void Run();
    // One frame as a script plays it: the pending window events, a step of the app by the real time
    // since the last frame, and the drawing when anything changed, held to 60 a second. Answers false
    // once the window has closed.
    bool Frame();
    [[nodiscard]] bool open() const { return running_ && !app_.quitRequested(); }
    engine::Renderer& renderer() { return *renderer_; }
    // Logs once a second how often the window woke, drew and worked ahead for a turn, and the time
    // its frames took: where a still table's share of the machine goes.
    bool logActivity = false;

    // What an automation script does to the window, sent as the events a player's actions raise, so
    // they take the window's own way into the app. Points are window pixels, origin top left.
    void PushMouse(Uint32 type, engine::Vector2 pixels);
    // The wheel turned `notches` (positive: away from the player) with the pointer at `pixels`.
    void PushWheel(engine::Vector2 pixels, int notches);
    void PushKey(SDL_Keycode key);
    void PushWindowEvent(SDL_WindowEventID event);
    void PushQuit();
    void SetSize(int width, int height);
    // Draws the current frame again and writes it as a PNG.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

  private:
    // A frame without the hold: Run waits as FramePacer says instead.
    bool StepAndDraw();
    void HandleEvent(const SDL_Event& event);
    void UpdateScreenSize();
    [[nodiscard]] engine::Vector2 ToPixels(int x, int y) const;
    [[nodiscard]] SDL_Point ToPoints(engine::Vector2 pixels) const;
    void ToggleFullScreen();
    // Holds the frame rate while the app is busy; while it is still, waits for input or until the app
    // next needs a frame (a routine's wait, the clock's next second), as FramePacer says.
    void WaitForNextFrame();
    static double SecondsSince(Uint64 counter);
    void TallyFrame(bool drawn, Uint64 start);
    void DrawAndShow();
    static constexpr int kLongestTimeout = 1 << 30;  // milliseconds; a longer wait is one for input only

    engine::App& app_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    bool running_ = true;
    bool minimized_ = false;
    bool softwareWindow_ = false;  // SDL's software renderer, drawing onto the window's framebuffer
    bool redraw_ = true;  // the window's picture must be drawn again, changed or not
    Uint64 last_ = 0;     // performance counter at the start of the last frame
    double slept_ = 0;    // seconds asleep on the event queue since then
    struct Activity {
        Uint64 since = 0;  // performance counter at the start of the second logged next
        int wakes = 0, drawn = 0;
        std::size_t rehearsalsBefore = 0;
        double busy = 0;  // seconds inside frames
    } activity_;
};

}  // namespace app
