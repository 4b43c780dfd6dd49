#pragma once
// Behaviour attached to a node. The lifecycle the game relies on:
//   Awake      once, when the component is added
//   OnEnable   whenever it becomes enabled and its node active in the hierarchy
//   Start      once, before its first Update
//   Update     every frame while enabled and active
//   FixedUpdate at 50 Hz while enabled and active
//   OnDisable  whenever it stops being enabled and active
//   OnDestroy  once, when it or its node is destroyed
// Routines started on a component end with it, and when its node is deactivated.

#include <memory>
#include <vector>

#include "engine/Routine.h"
#include "engine/WeakRef.h"

namespace engine {

class App;
class Node;

// Identifies one started routine so it can be stopped from outside.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] Node& node() const { return *node_; }
    // On a node yet (components are made first, then attached).
    [[nodiscard]] bool attached() const { return node_ != nullptr; }
    [[nodiscard]] App& app() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its node active in the hierarchy, and not being destroyed.
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Destroys this component at the end of the frame.
    void Destroy();
    [[nodiscard]] bool isDestroying() const { return destroying_; }

    // Starts a routine hosted by this component; its first step runs at once. Answers an empty id when
    // the routine finished in that first step, or when the component is inactive (it is then dropped).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    [[nodiscard]] bool IsRoutineRunning(RoutineId id) const;
    [[nodiscard]] std::size_t runningRoutineCount() const;

    template <class T = Component>
    [[nodiscard]] WeakRef<T> Weak() {
        return WeakRef<T>(static_cast<T*>(this), alive_);
    }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These two do nothing here, and the first time one of them runs, the app learns that the class
    // did not override it and calls it no more: a still table's frames would otherwise pass over all
    // of its two thousand components, 50 times a second for the fixed step. An override need not
    // call them, and must not.
    virtual void Update() { runsUpdate_ = false; }
    virtual void FixedUpdate() { runsFixedUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The app went to the background (true) or came back (false): the moment to save.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // The app is about to close; every component hears it before anything is destroyed.
    virtual void OnApplicationQuit() {}

  private:
    friend class Node;
    friend class App;

    struct HostedRoutine {
        RoutineId id;
        detail::RoutineHandle handle;
        bool stopped = false;
    };

    void TickRoutines(detail::RoutinePhase phase, double now, std::int64_t frame);
    // The earliest app time one of its routines can resume; infinity without routines.
    [[nodiscard]] double NextRoutineWake(double now) const;
    void DestroyStoppedRoutines();
    void KillRoutines();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable seen without a matching OnDisable
    bool destroying_ = false;
    bool destroyed_ = false;
    bool runsUpdate_ = true;       // until the base class's empty Update has run
    bool runsFixedUpdate_ = true;  // and its FixedUpdate
    int tickDepth_ = 0;
    std::uint64_t serial_ = 0;  // creation order: routines run by it
    std::vector<HostedRoutine> routines_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
