#pragma once
// The app's tween runner (app.Service<TweenManager>()). It hooks itself into the late phase of every
// frame, after the routines, and advances each playing tween by the frame's delta time. A tween made
// during a frame starts counting in the next one. Killed and nested tweens are dropped after the pass;
// the lists keep their capacity, so a steady frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class App;
class Node;
class Component;

class TweenManager {
  public:
    // Hooks itself into App::Current(); For() hooks into a given app.
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of `app`, made and hooked in on first use.
    static TweenManager& For(App& app);

    // Takes a tween into the update (the DO* functions do this).
    void Add(const TweenPtr& tween);
    // Kills the top-level tweens aimed at this node / component; answers how many.
    int KillTweens(const Node& target, bool complete = false);
    int KillTweens(const Component& target, bool complete = false);
    // Advances every tween by dt (the frame hook does this once a frame).
    void Update(float dt);

    [[nodiscard]] std::size_t activeCount() const;

  private:
    void Attach(App& app);
    template <class Match>
    int KillMatching(Match match, bool complete);

    App* app_ = nullptr;
    int hookId_ = 0;
    bool updating_ = false;
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> added_;  // made during a pass; joined after it
};

}  // namespace engine
