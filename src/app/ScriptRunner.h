#pragma once
// Plays an automation script against a running app, one line at a time:
//
//   wait SECONDS            frames N              tap X Y            press X Y     move X Y    release X Y
//   drag X1 Y1 X2 Y2 [SECONDS]                    tap-card ID        tap-pile ID   drag-card ID PILE
//   click NODE_PATH         key back              background         foreground
//   wheel X Y NOTCHES       (the mouse wheel turned there; positive: away from the player)
//   mark NAME               (the benchmark reports the frames from here to the next mark on their own)
//   screenshot FILE.png     dump FILE.json        prefs FILE.json    quit
//   screen WxH              (turns or resizes the simulated screen)
//   settle [SECONDS]        (until no web request is in flight, no search of the game runs and
//                            nothing waits for the main thread)
//   ad close                (presses the full-screen ad's close button; fails while it is not offered)
//   ad watch                (waits until the full-screen ad's countdown ends)
//
// Coordinates are window pixels with the origin at the top left. tap-card and drag-card press where the
// card itself takes the pointer; click takes a full node path or a path suffix that names exactly one
// active node. '#' starts a comment. A bad line stops the run with a message naming the line.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/App.h"

namespace app {

class HarnessGame;

class ScriptRunner {
  public:
    struct Hooks {
        // Advances the app by one frame of the given length (the runner's virtual clock).
        std::function<void(float)> step;
        // Writes a PNG of what the screen shows now; answers false with a reason in `error`.
        std::function<bool(const std::filesystem::path&, std::string& error)> screenshot;
        const HarnessGame* game = nullptr;

        // How input and device changes reach the app. Unset, the runner hands them to the event system
        // and the app itself; the window app sends them through its window instead.
        enum class Pointer { Down, Move, Up };
        std::function<void(Pointer, engine::Vector2)> pointer;  // window pixels, origin top left
        std::function<void(engine::Vector2, int notches)> wheel;
        // Starts a named section of the benchmark's frame report (the line "mark NAME").
        std::function<void(const std::string&)> mark;
        std::function<void()> backKey;
        std::function<void(bool toBackground)> background;
        std::function<void(int width, int height)> resize;
        // One turn of `settle`. Unset (headless), it runs what other threads handed the main thread
        // without a frame, so the virtual clock stands still while the network answers; the window
        // app runs a real frame.
        std::function<void()> settleStep;
    };

    ScriptRunner(engine::App& app, Hooks hooks) : app_(app), hooks_(std::move(hooks)) {}

    // Runs every line; answers false at the first failing line, with `error` naming it.
    bool Run(std::istream& script, std::string& error);
    bool RunFile(const std::filesystem::path& file, std::string& error);
    // One line without its number (for tests and an interactive console).
    bool RunLine(const std::string& line, std::string& error);
    [[nodiscard]] bool quitRequested() const { return quit_; }

    // The dump's generic part: open dialogs are the game's; texts of every active text node by path.
    [[nodiscard]] nlohmann::json Dump() const;
    [[nodiscard]] nlohmann::json PrefsDump() const;
    // The remote configuration as parsed (null before it exists).
    [[nodiscard]] nlohmann::json AdConfigDump() const;

    static constexpr float kFrame = 1.f / 60.f;
    // The longest wait one line may ask for: a day of game time.
    static constexpr double kMaxWaitSeconds = 86400;
    static constexpr double kDefaultSettleSeconds = 10;

  private:
    void Frames(int n);
    void Wait(double seconds);
    // Steps frames until the full-screen ad's countdown has ended; fails when none shows.
    bool WatchAd(std::string& error);
    // Waits, in real time, for at most `seconds`: answers whether everything settled.
    bool Settle(double seconds);
    void SendPointer(Hooks::Pointer phase, engine::Vector2 p);
    void ToBackground(bool toBackground);
    void Press(engine::Vector2 p);
    void Move(engine::Vector2 p);
    void Release(engine::Vector2 p);
    void Tap(engine::Vector2 p);
    void Drag(engine::Vector2 from, engine::Vector2 to, double seconds);
    // Where tap-card and drag-card press; none, with the reason, when the card cannot be pressed.
    std::optional<engine::Vector2> CardGrip(int card, std::string& error) const;
    // The active node at a full path, or else the one active node whose path ends with it.
    engine::Node* ClickTarget(const std::string& path, std::string& error) const;
    bool Click(const std::string& path, std::string& error);
    bool ClickToggle(engine::Node& node, std::string& error);
    bool WriteJson(const std::filesystem::path& file, const nlohmann::json& value, std::string& error) const;

    engine::App& app_;
    Hooks hooks_;
    bool quit_ = false;
};

}  // namespace app
