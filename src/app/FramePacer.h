#pragma once
// When the window runs its next frame. A busy app (something moves, work is waiting) gets frames at
// most 60 a second, 20 while minimised; a still one sleeps on the event queue until the app next needs
// a frame (a routine's wait, the clock's next second) or input arrives, however far off that is. The
// frame after such a sleep may cover all of it, so the game's time keeps up with the real one.

namespace app {

class FramePacer {
  public:
    static constexpr double kFrame = 1.0 / 60.0;          // the shortest frame while anything moves
    static constexpr double kMinimizedFrame = 1.0 / 20.0;  // nothing is drawn, but routines still run

    struct Wait {
        double seconds = 0;  // from now; infinity: until input
        bool onEvents = false;  // true: input ends it early (the app is still); false: a plain delay
    };

    // After a frame that began `spent` seconds ago, when the app can do without another one for
    // `idleFor` seconds (App::IdleFor).
    [[nodiscard]] static Wait Next(double idleFor, double spent, bool minimized);
    // The longest step the next frame may take, after `slept` seconds asleep on the event queue.
    [[nodiscard]] static float Longest(double slept);
};

}  // namespace app
