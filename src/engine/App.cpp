/*
 * Runs the engine's frame loop and owns the node trees, the component registry, the services and
 * the preferences. Step is the heart: it pumps main-thread work, then runs input hooks, starts,
 * fixed steps, updates and routines, then late hooks and end-of-frame routines, and last removes
 * what was queued for destruction. Components are kept in creation order with rising serial
 * numbers, and the cached call lists rely on that order to find their place again when a callback
 * changes them. Entries that vanish during a pass are nulled, not erased, so loops by index stay
 * valid.
 */
#include "engine/App.h"

#include <algorithm>
#include <limits>
#include <random>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/ResourceDirs.h"

namespace engine {
namespace {

// One per thread; Step and the pause and focus calls set it for their duration and then put the
// outer one back.
thread_local App* currentApp = nullptr;
// Infinity works with std::min: any real request is earlier, and with none IdleFor returns
// infinity.
constexpr double kNever = std::numeric_limits<double>::infinity();

std::uint64_t SeedFrom(const AppOptions& options) {
    // A given seed makes the random sequence repeatable; otherwise two 32-bit draws are combined
    // into 64 bits.
    if (options.seed) return *options.seed;
    std::random_device rd;
    return (std::uint64_t(rd()) << 32) ^ rd();
}

// An explicit file wins over the data folder. With neither set the path is empty.
std::filesystem::path PrefsPathFor(const AppOptions& options) {
    if (!options.prefsFile.empty()) return options.prefsFile;
    if (!options.dataDir.empty()) return options.dataDir / "prefs.sqlite";
    return {};
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)), random_(SeedFrom(options_)) {
    // The new app becomes current before its root nodes are built. Nested apps must be destroyed
    // in reverse order, since each one restores the app it replaced.
    previous_ = currentApp;
    currentApp = this;
    if (options_.assetsDir.empty() || options_.generatedDir.empty()) {
        const auto dirs = ResourceDirs::Default();
        if (options_.assetsDir.empty()) options_.assetsDir = dirs.assets;
        if (options_.generatedDir.empty()) options_.generatedDir = dirs.generated;
    }
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        // A failure is only logged, and construction goes on without the folder.
        if (ec)
            Log::Error("cannot create the data folder " + options_.dataDir.string() + ": " + ec.message());
    }
    if (options_.now) localTime_.Fix(*options_.now);
    sceneRoot_ = std::make_unique<Node>(*this, "Scene");
    persistentRoot_ = std::make_unique<Node>(*this, "DontDestroyOnLoad");
}

App::~App() {
    // Loops over a copy, because a quit handler may add or remove components.
    for (Component* c : std::vector<Component*>(components_))
        if (c && !c->destroyed_) c->OnApplicationQuit();
    quitting_ = true;
    // Every component hears OnDisable and OnDestroy while the services still exist.
    sceneRoot_->CallOnDestroyRecursive();
    persistentRoot_->CallOnDestroyRecursive();
    sceneRoot_.reset();
    persistentRoot_.reset();
    mainThread_.Clear();  // results nobody is left to hear
    // The lookup is emptied first, then the services are destroyed one by one, so a later service
    // can still use an earlier one in its destructor.
    services_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();  // newest first
    // Services may have posted more work while being destroyed, so the queue is emptied again.
    mainThread_.Clear();
    // Comes after the services, so that values they save while shutting down are still written.
    prefs_.reset();  // writes what is still pending
    currentApp = previous_;
}

App* App::Current() {
    return currentApp;
}

PrefsStore& App::prefs() {
    // Opened on first use, so an app that never touches preferences creates no store.
    if (!prefs_) prefs_ = std::make_unique<PrefsStore>(PrefsPathFor(options_));
    return *prefs_;
}

// ---- frames

void App::Step(float dt, float longest) {
    App* outer = currentApp;
    currentApp = this;
    // `longest` can only raise the limit on the frame time, never lower it below kMaxDeltaTime.
    clock_.BeginFrame(dt, std::max(longest, Clock::kMaxDeltaTime));
    changedInFrame_ = false;
    // Cleared before any callback runs, so a request made during this frame survives. The small
    // tolerance absorbs rounding when the frame lands just short of the requested time.
    if (frameWantedAt_ <= clock_.time() + 1e-6) frameWantedAt_ = kNever;  // this is the frame asked for
    mainThread_.Pump();
    RunHooks(FramePhase::Input);
    RunStarts();
    RunFixedSteps();
    RunUpdates();
    TickRoutines(detail::RoutinePhase::Update);
    RunHooks(FramePhase::Late);
    TickRoutines(detail::RoutinePhase::EndOfFrame);
    FlushDestroyed();
    currentApp = outer;
}

void App::Advance(double seconds, float frameTime) {
    // Whole frames, rounded to the nearest, so that 0.3 s at 60 Hz is exactly 18 frames.
    const int frames = int(seconds / double(frameTime) + 0.5);
    StepFrames(frames, frameTime);
}

void App::StepFrames(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) Step(frameTime);
}

void App::RequestFrameIn(double seconds) {
    // The earliest request wins: at time 10, asking for 5 s and then 2 s gives 12, and a later
    // request for 4 s changes nothing. Negative delays count as now.
    frameWantedAt_ = std::min(frameWantedAt_, clock_.time() + std::max(0.0, seconds));
}

double App::IdleFor() const {
    // Components of inactive nodes wait in the start list until they are shown; they need no frame.
    const auto canStart = [](const WeakRef<Component>& w) {
        const Component* c = w.Get();
        return c && !c->started_ && c->isActiveAndEnabled();
    };
    // Zero means another frame is needed at once: something changed, main-thread work is waiting
    // or a component can start.
    if (changedInFrame_ || !mainThread_.empty() ||
        std::any_of(pendingStarts_.begin(), pendingStarts_.end(), canStart))
        return 0;
    const double now = clock_.time();
    double wake = frameWantedAt_;
    // This method is const and cannot rebuild a stale host list, so it then walks every component
    // instead.
    for (const Component* c : routineHosts_.stale ? components_ : routineHosts_.items)
        if (c && !c->destroyed_) wake = std::min(wake, c->NextRoutineWake(now));
    return std::max(0.0, wake - now);
}

int App::AddFrameHook(FramePhase phase, FrameHook hook) {
    hooks_.push_back({++lastHookId_, phase, std::move(hook)});
    return lastHookId_;
}

void App::RemoveFrameHook(int id) {
    // Only empties the hook; RunHooks erases it after its loop, so a hook can remove itself or
    // another while hooks are running.
    for (auto& h : hooks_)
        if (h.id == id) h.hook = nullptr;
}

void App::RunHooks(FramePhase phase) {
    // The size is read again on each turn, so a hook added for the same phase while this runs is
    // called in this pass too.
    for (std::size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase && hooks_[i].hook) {
            auto hook = hooks_[i].hook;  // a hook may add hooks while it runs
            hook();
        }
    std::erase_if(hooks_, [](const Hook& h) { return !h.hook; });
}

void App::RunStarts() {
    // Starts may add components, which start in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].Get();
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so Start runs once even if it leads back here.
        c->started_ = true;
        c->Start();
    }
    // Components that are still inactive stay queued until they can start.
    std::erase_if(pendingStarts_, [](const WeakRef<Component>& w) {
        Component* c = w.Get();
        return !c || c->started_;
    });
}

// Rebuilds the list only when components were registered or activity changed since it was built.
// It copies in registry order, which keeps the entries sorted by serial.
void App::Refresh(CallList& list, bool Component::*runs) {
    if (!list.stale && list.builtAt == activityChanges_) return;
    list.items.clear();
    for (Component* c : components_)
        if (c && c->*runs && c->isActiveAndEnabled()) list.items.push_back(c);
    list.stale = false;
    list.builtAt = activityChanges_;
}

template <class Call>
void App::CallEach(CallList& list, bool Component::*runs, Call call) {
    Refresh(list, runs);
    // By index, and each entry read again after its call: a call may add components (they start
    // next frame) or even reload the scene, which empties entries of this list.
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        // Saved before the call, because the component may be gone afterwards and its serial is
        // needed to find the place in a rebuilt list.
        const std::uint64_t serial = c->serial_;
        call(*c);
        if (list.items[i] && !(list.items[i]->*runs)) list.stale = true;  // it had none of its own
        if (list.builtAt != activityChanges_) {
            // Something became active: it is called in this pass if it comes later, as before.
            Refresh(list, runs);
            // Continues after the last serial called. With 3, 5, 8 and 4 becoming active during
            // the call of 5, the list is 3, 4, 5, 8; the search gives index 3, minus 1 for the
            // loop's increment, so 8 is next and 5 is not called twice. At index 0 the unsigned
            // value wraps and the increment brings it back to 0.
            i = std::size_t(std::upper_bound(list.items.begin(), list.items.end(), serial,
                                             [](std::uint64_t s, const Component* h) { return s < h->serial_; }) -
                            list.items.begin()) -
                1;
        }
    }
}

void App::RunFixedSteps() {
    // A frame after a long sleep runs no more fixed steps than the longest ordinary frame: they would
    // only repeat the same still table, one pass over every component per 20 ms slept.
    fixedAccumulator_ = std::min(fixedAccumulator_ + double(clock_.deltaTime()),
                                 double(Clock::kMaxDeltaTime) + double(Clock::kFixedDeltaTime));
    // Time left over carries into the next frame: 50 ms with 20 ms steps runs two and keeps 10 ms.
    // The tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-7 >= Clock::kFixedDeltaTime) {
        fixedAccumulator_ -= Clock::kFixedDeltaTime;
        CallEach(fixedUpdaters_, &Component::runsFixedUpdate_, [](Component& c) { c.FixedUpdate(); });
        TickRoutines(detail::RoutinePhase::FixedStep);
    }
}

void App::RunUpdates() {
    CallEach(updaters_, &Component::runsUpdate_, [](Component& c) { c.Update(); });
}

void App::TickRoutines(detail::RoutinePhase phase) {
    const double now = clock_.time();
    const auto frame = clock_.frameCount();
    RefreshRoutineHosts();
    // The build counter reveals a rebuild made by a nested pass, which clears the stale flag but
    // still shifts the indices of this loop.
    std::uint64_t built = routineHostsBuilt_, lastSerial = 0;
    for (std::size_t i = 0; i < routineHosts_.items.size(); ++i) {
        if (Component* c = routineHosts_.items[i]) {
            lastSerial = c->serial_;
            if (!c->destroyed_ && !c->routines_.empty()) c->TickRoutines(phase, now, frame);
        }
        // A routine started on a component that had none: it is ticked in this pass if it comes later
        // in creation order, as it would be in a pass over every component.
        if (routineHosts_.stale || built != routineHostsBuilt_) {
            RefreshRoutineHosts();
            built = routineHostsBuilt_;
            const auto& hosts = routineHosts_.items;
            i = std::size_t(std::upper_bound(hosts.begin(), hosts.end(), lastSerial,
                                             [](std::uint64_t s, const Component* h) { return s < h->serial_; }) -
                            hosts.begin()) -
                1;
        }
    }
}

void App::RefreshRoutineHosts() {
    // Nothing here notices a new routine by itself; whoever starts one on a component without any
    // has to mark the list stale.
    if (!routineHosts_.stale) return;
    routineHosts_.items.clear();
    for (Component* c : components_)
        if (c && !c->routines_.empty()) routineHosts_.items.push_back(c);
    routineHosts_.stale = false;
    ++routineHostsBuilt_;
}

void App::SetPaused(bool paused) {
    // Repeating the current state notifies nobody, and a handler that sets the same state again
    // returns here.
    if (paused_ == paused) return;
    paused_ = paused;
    App* outer = currentApp;
    currentApp = this;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    currentApp = outer;
}

void App::Close() {
    // Pausing first gives active components their OnApplicationPause(true) before the app quits;
    // if already paused, they are not told again.
    SetPaused(true);
    Quit();
}

// Unlike SetPaused, this keeps no state, so each call notifies every active component even if the
// focus did not change.
void App::SetFocused(bool focused) {
    App* outer = currentApp;
    currentApp = this;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
    currentApp = outer;
}

// ---- registry

void App::Register(Component* component) {
    // Serials only rise and components are appended, so the registry stays sorted by serial, as
    // the binary searches in the passes require.
    component->serial_ = ++lastComponentSerial_;
    components_.push_back(component);
    updaters_.stale = fixedUpdaters_.stale = true;
}

void App::Unregister(Component* component) {
    // Slots are set to null because a pass may be looping over them; erasing would make it skip a
    // component.
    for (auto& c : components_)
        if (c == component) c = nullptr;
    for (CallList* list : {&updaters_, &fixedUpdaters_, &routineHosts_})
        for (auto& c : list->items)
            if (c == component) c = nullptr;
}

void App::QueueStart(Component* component) {
    // Held weakly, so a component destroyed before its first frame simply drops out of the queue.
    pendingStarts_.push_back(component->Weak());
}

void App::QueueDestroy(Node* node) {
    pendingNodeDestroys_.push_back(node->Weak());
}

void App::QueueDestroy(Component* component) {
    pendingComponentDestroys_.push_back(component->Weak());
}

void App::FlushDestroyed() {
    // OnDestroy handlers may destroy more; loop until nothing new was queued.
    while (!pendingNodeDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // The queue is moved out first, so handlers can queue more without disturbing this loop;
        // the outer loop picks those up.
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& weak : components) {
            Component* c = weak.Get();
            // The same component may have been queued twice; the second entry ends here.
            if (!c || c->destroyed_) continue;
            c->KillRoutines();
            if (c->enabledCalled_) {
                // Cleared before the handler runs, so OnDisable is not called a second time. It
                // precedes OnDestroy, and a component that was never enabled gets only the latter.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            c->destroyed_ = true;
            c->OnDestroy();
            c->node().RemoveDestroyedComponents();
        }
        auto nodes = std::move(pendingNodeDestroys_);
        pendingNodeDestroys_.clear();
        for (auto& weak : nodes) {
            Node* n = weak.Get();
            // A node whose parent was destroyed earlier in this batch is already gone with that
            // subtree.
            if (!n) continue;
            if (n->activeInHierarchy()) n->NotifyDisable(true);
            n->CallOnDestroyRecursive();
            auto owned = n->DetachFromParent();  // dies here, with its subtree
        }
    }
    CompactComponents();
}

void App::CompactComponents() {
    // Removes the null slots left by Unregister; the order of the rest is kept.
    std::erase(components_, nullptr);
}

// ---- scene

Node& App::CreateNode(std::string name, Node* parent) {
    Node* owner = parent ? parent : sceneRoot_.get();
    auto node = std::make_unique<Node>(*this, std::move(name));
    // The node stays at the same address when its owning pointer moves, so this reference remains
    // valid for as long as the tree keeps the node.
    Node& ref = *node;
    owner->AdoptChild(std::move(node));
    return ref;
}

void App::DontDestroyOnLoad(Node& node) {
    // Climbs to the top node below a root, so the whole tree is kept: for A with child B, passing
    // B moves A and everything under it.
    Node* top = &node;
    while (top->parent_ && top->parent_ != sceneRoot_.get() && top->parent_ != persistentRoot_.get())
        top = top->parent_;
    if (top->parent_ == persistentRoot_.get()) return;
    top->SetParent(persistentRoot_.get(), true);
}

void App::ReloadScene() {
    // Only nodes under the scene root are removed; those under the persistent root stay. The flush
    // finishes this now instead of at the end of the frame, together with anything else already
    // queued.
    for (auto& child : sceneRoot_->children_) child->Destroy();
    FlushDestroyed();
}

Node* App::FindWithTag(std::string_view tag) {
    Node* found = nullptr;
    auto search = [&](auto& self, Node& n) -> void {
        // Depth first, parents before children, scene before persistent nodes. A node being
        // destroyed hides its whole subtree, and inactive nodes never match. The result is null
        // when nothing fits.
        if (found || n.destroying_) return;
        if (n.tag_ == tag && n.activeInHierarchy()) {
            found = &n;
            return;
        }
        for (auto& child : n.children_) self(self, *child);
    };
    search(search, *sceneRoot_);
    if (!found) search(search, *persistentRoot_);
    return found;
}

Node* App::FindByPath(std::string_view path) {
    // A match in the scene hides a persistent node with the same path.
    if (Node* n = sceneRoot_->Find(path)) return n;
    return persistentRoot_->Find(path);
}

}  // namespace engine
