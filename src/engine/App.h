#pragma once
// One running game: the scene tree, the clock, and the services every piece of the game shares.
// Nothing of the game is global: each App owns its singletons and services, so tests can build a
// fresh world per test. The app of the current thread is App::Current().
//
// One frame (Step):
//   1. the clock advances; work posted by other threads runs (the main-thread queue); pending input is
//      delivered (frame hooks, phase Input)
//   2. components added since the last frame get Start
//   3. fixed steps at 50 Hz: FixedUpdate, then routines waiting for the fixed step
//   4. Update on every active component
//   5. routines are resumed; then tweens and other frame hooks (phase Late)
//   6. routines waiting for the end of the frame
//   7. nodes and components destroyed during the frame are removed
//
// Redrawing: whatever changes what the screen shows (a node's place, size, order or activity, a
// graphic's colour, sprite or text, a component added, enabled or removed, a playing tween, particles
// or animation) marks the app changed, and a window draws only frames that changed. IdleFor tells it
// how long it may then sleep: until a routine's wait ends or a frame somebody asked for is due.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/LocalDateTime.h"
#include "engine/Node.h"
#include "engine/RandomSource.h"
#include "engine/Screen.h"
#include "engine/net/MainThreadQueue.h"

namespace engine {

class PrefsStore;

struct AppOptions {
    std::filesystem::path dataDir;       // the persistent data folder; empty: none (prefs in memory)
    std::filesystem::path prefsFile;     // empty: <dataDir>/prefs.sqlite, or in memory without a data dir
    std::filesystem::path assetsDir;     // empty: the installed ones, else this build's (ResourceDirs)
    std::filesystem::path generatedDir;  // empty: the installed ones, else this build's
    std::optional<DateTime> now;         // fixes the local clock at start
    std::optional<std::uint64_t> seed;   // fixes every random draw
    Screen screen;
    std::string language;           // device language code for a first start; empty: from the environment
    std::string remoteSettingsUrl;  // where the engine's remote settings come from; empty: the game's own
    std::string analyticsUrl;       // the analytics collector; empty: the library's settings name it, or none
};

class App {
  public:
    enum class FramePhase { Input, Late };
    using FrameHook = std::function<void()>;

    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The app of this thread (the most recently constructed one that is still alive).
    static App* Current();

    // ---- frames
    // One frame of `dt` seconds, at most `longest`: a window that slept on a still table passes the
    // time it slept on top of an ordinary frame's, so the app's time keeps up with the real one.
    void Step(float dt, float longest = Clock::kMaxDeltaTime);
    // Advances by `seconds` in frames of `frameTime` (tests and the headless runner).
    void Advance(double seconds, float frameTime = 1.f / 60.f);
    void StepFrames(int frames, float frameTime = 1.f / 60.f);
    // Runs `hook` once every frame in the given phase, until the returned id is removed.
    int AddFrameHook(FramePhase phase, FrameHook hook);
    void RemoveFrameHook(int id);

    // ---- redrawing and sleeping
    // What the screen shows may have changed: the next frame must be drawn.
    void MarkChanged() {
        MarkTextChanged();
        ++changesBesideTexts_;
    }
    // A text took new words: drawn again like any change, but nothing else on screen moved.
    void MarkTextChanged() {
        changed_ = true;
        changedInFrame_ = true;
    }
    // Counts the changes other than a text's words. Work kept for a still screen (the pictures
    // prepared for a turn) need only look at the texts again while this stays the same.
    [[nodiscard]] std::uint64_t changesBesideTexts() const { return changesBesideTexts_; }
    // Answers whether anything changed since the last call, and starts over.
    [[nodiscard]] bool TakeChanged() { return std::exchange(changed_, false); }
    // Changes made and put back within its life (a layout tried out unseen) ask for no frame.
    class UnseenChanges {
      public:
        explicit UnseenChanges(App& app)
            : app_(app),
              changed_(app.changed_),
              changedInFrame_(app.changedInFrame_),
              changesBesideTexts_(app.changesBesideTexts_) {}
        ~UnseenChanges() {
            app_.changed_ = changed_;
            app_.changedInFrame_ = changedInFrame_;
            app_.changesBesideTexts_ = changesBesideTexts_;
        }
        UnseenChanges(const UnseenChanges&) = delete;
        UnseenChanges& operator=(const UnseenChanges&) = delete;

      private:
        App& app_;
        bool changed_, changedInFrame_;
        std::uint64_t changesBesideTexts_;
    };
    // Something needs a frame within `seconds` of app time (0: the next frame), though nothing else may
    // move until then: a timer kept in Update, a change that shows at the next fixed step.
    void RequestFrameIn(double seconds);
    // After a frame: how long the app can do without another one unless input arrives. 0 while it is
    // busy (it changed this frame, other threads handed it work, a routine waits for frames, a condition or
    // a fixed step, components wait to start); infinity when only input can change anything.
    [[nodiscard]] double IdleFor() const;

    // ---- services
    [[nodiscard]] const AppOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    LocalDateTime& localTime() { return localTime_; }
    RandomSource& random() { return random_; }
    PrefsStore& prefs();
    // Where other threads hand work to the main thread; pumped at the start of every frame.
    MainThreadQueue& mainThread() { return mainThread_; }
    Screen& screen() { return options_.screen; }
    [[nodiscard]] const std::filesystem::path& assetsDir() const { return options_.assetsDir; }
    [[nodiscard]] const std::filesystem::path& generatedDir() const { return options_.generatedDir; }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return options_.dataDir; }

    // A per-app object of type T, created on first use and destroyed with the app (after the scene).
    // T is built from the app when it takes one (T(App&)), so a service never guesses its app.
    template <class T>
    T& Service() {
        const void* const key = &serviceKey_<T>;
        if (auto it = services_.find(key); it != services_.end()) return *static_cast<T*>(it->second.get());
        std::shared_ptr<T> created;
        if constexpr (std::is_constructible_v<T, App&>)
            created = std::make_shared<T>(*this);
        else
            created = std::make_shared<T>();
        T& ref = *created;
        services_.emplace(key, created);
        serviceOrder_.push_back(std::move(created));
        return ref;
    }

    // ---- scene
    Node& sceneRoot() { return *sceneRoot_; }
    Node& persistentRoot() { return *persistentRoot_; }
    // A new node under `parent`, or at the top of the scene.
    Node& CreateNode(std::string name, Node* parent = nullptr);
    // Keeps the node (moved to the top level) when the scene is reloaded.
    void DontDestroyOnLoad(Node& node);
    // Destroys everything of the scene except what was kept with DontDestroyOnLoad.
    void ReloadScene();

    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        for (Component* c : components_)
            if (c && !c->destroying_)
                if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->node().activeInHierarchy()))
                    found.push_back(t);
        return found;
    }
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
        for (Component* c : components_)
            if (c && !c->destroying_)
                if (auto* t = dynamic_cast<T*>(c); t && (includeInactive || c->node().activeInHierarchy()))
                    return t;
        return nullptr;
    }
    [[nodiscard]] Node* FindWithTag(std::string_view tag);
    // A node by its path from the top ("UIControl/UIGame/BtnUndo"), active or not.
    [[nodiscard]] Node* FindByPath(std::string_view path);

    // ---- background and foreground
    // Tells every active component that the app went to the background (or came back).
    void SetPaused(bool paused);
    [[nodiscard]] bool isPaused() const { return paused_; }
    void SetFocused(bool focused);

    // ---- quitting
    // Asks the app to stop after this frame (the window app's loop and the runner read it).
    void Quit() { quitRequested_ = true; }
    // The player closes the app. As a phone does, it first goes to the background (where the game
    // saves), then the app stops. The window and the automation runner both close this way.
    void Close();
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    // True while the app tears itself down.
    [[nodiscard]] bool IsQuitting() const { return quitting_; }

  private:
    friend class Node;
    friend class Component;

    std::uint64_t NextNodeId() { return ++lastNodeId_; }
    void Register(Component* component);
    void Unregister(Component* component);
    void QueueStart(Component* component);
    void QueueDestroy(Node* node);
    void QueueDestroy(Component* component);
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates();
    void TickRoutines(detail::RoutinePhase phase);
    void RunHooks(FramePhase phase);
    void FlushDestroyed();
    void CompactComponents();

    // The components that may have an Update (or a FixedUpdate) of their own, in creation order: all of
    // them until the base class's empty one has run once. Built again from the registry when a
    // component comes or drops out, so a frame passes over a handful rather than every component.
    // Only active and enabled ones are listed (the hidden dialogs' thousands are not looked at in every
    // pass and fixed step): any that becomes so builds the list again, even in the middle of a pass.
    struct CallList {
        std::vector<Component*> items;
        bool stale = true;
        std::uint64_t builtAt = 0;  // activityChanges_ then
    };
    void ActivityChanged() { ++activityChanges_; }
    std::uint64_t activityChanges_ = 0;  // components that became active or enabled
    void Refresh(CallList& list, bool Component::*runs);
    // The components with routines, in creation order, as CallList; the passes over routines, the
    // frame's three and each fixed step's, and IdleFor look only at those. A component joins when its
    // first routine starts (the list is rebuilt from the registry then) and stays until the next rebuild.
    void RoutineHostAdded() { routineHosts_.stale = true; }
    void RefreshRoutineHosts();
    CallList routineHosts_;
    std::uint64_t routineHostsBuilt_ = 0;  // rebuilds so far: a pass that sees a new count finds its place again
    std::uint64_t lastComponentSerial_ = 0;
    template <class Call>
    void CallEach(CallList& list, bool Component::*runs, Call call);

    AppOptions options_;
    App* previous_ = nullptr;
    Clock clock_;
    LocalDateTime localTime_{clock_};
    RandomSource random_;
    std::unique_ptr<PrefsStore> prefs_;
    MainThreadQueue mainThread_;  // outlives the services, whose workers may still post while they stop
    double fixedAccumulator_ = 0;
    std::uint64_t lastNodeId_ = 0;
    bool quitRequested_ = false;
    bool changed_ = true;  // the first frame is always drawn
    bool changedInFrame_ = false;
    std::uint64_t changesBesideTexts_ = 0;
    double frameWantedAt_ = std::numeric_limits<double>::infinity();  // a frame asked for by then
    bool paused_ = false;
    bool quitting_ = false;

    std::vector<Component*> components_;  // every live component, in creation order (null: removed)
    CallList updaters_, fixedUpdaters_;
    std::vector<WeakRef<Component>> pendingStarts_;
    std::vector<WeakRef<Node>> pendingNodeDestroys_;
    std::vector<WeakRef<Component>> pendingComponentDestroys_;
    struct Hook {
        int id;
        FramePhase phase;
        FrameHook hook;
    };
    std::vector<Hook> hooks_;
    int lastHookId_ = 0;

    // Keyed by an address per type, not by typeid: two files' unnamed-namespace types of the same
    // name have equal type_info under clang with libstdc++, and would share one service.
    template <class T>
    static inline char serviceKey_ = 0;
    std::unordered_map<const void*, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;

    // Declared last so they die first, while the services above still exist.
    std::unique_ptr<Node> sceneRoot_;
    std::unique_ptr<Node> persistentRoot_;
};

}  // namespace engine
