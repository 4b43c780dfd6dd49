#include "engine/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/App.h"

using namespace engine;

namespace {

struct Recorder : Component {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void Awake() override { log->push_back("awake"); }
    void OnEnable() override { log->push_back("enable"); }
    void Start() override { log->push_back("start"); }
    void Update() override { log->push_back("update"); }
    void FixedUpdate() override { log->push_back("fixed"); }
    void OnDisable() override { log->push_back("disable"); }
    void OnDestroy() override { log->push_back("destroy"); }
};

}  // namespace

TEST(Component, LifecycleInOrder) {
    std::vector<std::string> log;  // outlives the app, which disables everything as it goes
    App app;
    auto& node = app.CreateNode("n");
    node.AddComponent<Recorder>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable"}));
    app.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "fixed", "update"}));
    log.clear();
    node.SetActive(false);
    app.Step(0.02f);
    node.SetActive(true);
    node.Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"disable", "enable"}));
    app.Step(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"disable", "enable", "update", "disable", "destroy"}));
    EXPECT_EQ(app.FindObjectOfType<Recorder>(), nullptr);
}

TEST(Component, InactiveParentDisablesTheSubtreeAndStartWaitsForActivity) {
    std::vector<std::string> log;  // outlives the app, which disables everything as it goes
    App app;
    auto& parent = app.CreateNode("p");
    parent.SetActive(false);
    auto& child = parent.CreateChild("c");
    child.AddComponent<Recorder>(&log);
    app.Step(0.001f);
    EXPECT_EQ(log, std::vector<std::string>{"awake"});
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    app.Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "update"}));
}

namespace {

// Updates and fixed steps as a log of names; `then` runs once, after this one's next Update.
struct Named : Component {
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> then;
    Named(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Update() override {
        log->push_back(name);
        if (then) std::exchange(then, nullptr)();
    }
    void FixedUpdate() override { log->push_back(name + " fixed"); }
};

}  // namespace

// A frame passes only over what is active and enabled, yet whatever becomes so (a node shown, a parent
// shown, a node moved under an active one, a component enabled) is called from then on, within the
// same pass when it comes later in creation order, as a pass over every component would.
TEST(Component, WhatBecomesActiveOrEnabledIsUpdatedFromThenOnInCreationOrder) {
    std::vector<std::string> log;
    App app;
    auto& first = *app.CreateNode("first").AddComponent<Named>(&log, "first");
    auto& hiddenNode = app.CreateNode("hidden");
    auto& hidden = *hiddenNode.AddComponent<Named>(&log, "hidden");
    auto& parent = app.CreateNode("parent");
    auto& child = *parent.CreateChild("child").AddComponent<Named>(&log, "child");
    auto& moved = *app.CreateNode("moved").AddComponent<Named>(&log, "moved");
    auto& disabled = *app.CreateNode("disabled").AddComponent<Named>(&log, "disabled");
    app.Step(0.02f);  // every one starts
    hiddenNode.SetActive(false);
    parent.SetActive(false);
    auto& away = app.CreateNode("away");
    away.SetActive(false);
    moved.node().SetParent(&away, false);
    disabled.SetEnabled(false);
    app.CreateNode("late").AddComponent<Named>(&log, "late");  // the pass's list is built again
    app.Step(0.001f);
    log.clear();
    app.Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));

    // All become active during the first one's Update: each comes later, so each is called at once.
    first.then = [&] {
        hiddenNode.SetActive(true);
        parent.SetActive(true);
        moved.node().SetParent(&app.sceneRoot(), false);
        disabled.SetEnabled(true);
    };
    log.clear();
    app.Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "hidden", "child", "moved", "disabled", "late"}));

    // A component enabled on its own, with nothing else becoming active.
    disabled.SetEnabled(false);
    app.CreateNode("again").AddComponent<Named>(&log, "again");
    app.Step(0.001f);
    first.then = [&] { disabled.SetEnabled(true); };
    log.clear();
    app.Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "hidden", "child", "moved", "disabled", "late", "again"}));

    // Shown by a later one: an earlier one waits for the next frame. Fixed steps follow the same list.
    hiddenNode.SetActive(false);
    app.CreateNode("later").AddComponent<Named>(&log, "later");
    app.Step(0.001f);
    disabled.then = [&] { hiddenNode.SetActive(true); };
    log.clear();
    app.Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "child", "moved", "disabled", "late", "again", "later"}));
    log.clear();
    app.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"first fixed", "hidden fixed", "child fixed", "moved fixed",
                                             "disabled fixed", "late fixed", "again fixed", "later fixed",
                                             "first", "hidden", "child", "moved", "disabled", "late", "again",
                                             "later"}));
    (void)hidden, (void)child;
}

TEST(Node, SiblingOrderIsDrawingOrder) {
    App app;
    auto& root = app.CreateNode("root");
    for (const char* n : {"a", "b", "c"}) root.CreateChild(n);
    root.GetChild(0)->SetAsLastSibling();
    root.Find("b")->SetSiblingIndex(2);
    std::string order;
    for (auto& c : root.children()) order += c->name();
    EXPECT_EQ(order, "cab");
    EXPECT_EQ(root.Find("a")->GetSiblingIndex(), 1);
    EXPECT_EQ(root.Find("zz"), nullptr);
}

TEST(Node, FindsPathsAndTagsAndWeakRefsExpire) {
    App app;
    auto& ui = app.CreateNode("UIGame");
    auto& bar = ui.CreateChild("TopBar");
    auto& score = bar.CreateChild("textScore");
    score.SetTag("Score");
    EXPECT_EQ(app.FindByPath("UIGame/TopBar/textScore"), &score);
    EXPECT_EQ(score.Path(), "UIGame/TopBar/textScore");
    EXPECT_EQ(app.FindWithTag("Score"), &score);
    auto weak = score.Weak();
    bar.Destroy();
    app.Step(0.01f);
    EXPECT_FALSE(weak);
    EXPECT_EQ(app.FindByPath("UIGame/TopBar"), nullptr);
}

TEST(Node, RectsFollowAnchorsPivotAndParentSize) {
    App app;
    auto& canvas = app.CreateNode("canvas");
    canvas.SetSizeDelta({720, 1280});
    canvas.SetLocalPosition({360, 640, 0});

    auto& topBar = canvas.CreateChild("top");  // stretched across the top, 100 high
    topBar.SetAnchors({0, 1}, {1, 1});
    topBar.SetPivot({0.5f, 1});
    topBar.SetSizeDelta({0, 100});
    topBar.SetAnchoredPosition({0, 0});
    EXPECT_EQ(topBar.size(), (Vector2{720, 100}));
    EXPECT_EQ(topBar.WorldRect(), (Rect{0, 1180, 720, 100}));

    canvas.SetSizeDelta({1280, 720});  // rotated device: the bar stays glued to the top
    canvas.SetLocalPosition({640, 360, 0});
    EXPECT_EQ(topBar.WorldRect(), (Rect{0, 620, 1280, 100}));

    auto& card = canvas.CreateChild("card");  // a centred node with a fixed size
    card.SetSizeDelta({90, 130});
    card.SetLocalPosition({-100, 50, 0});
    card.SetLocalScale({2, 2, 1});
    EXPECT_EQ(card.WorldRect(), (Rect{540 - 90, 410 - 130, 180, 260}));
    Vector2 local;
    ASSERT_TRUE(card.ScreenPointToLocalPoint({540 + 10, 410 + 20}, local));
    EXPECT_NEAR(local.x, 5, 1e-4);
    EXPECT_NEAR(local.y, 10, 1e-4);
    EXPECT_TRUE(card.ContainsScreenPoint({540 + 89, 410}));
    EXPECT_FALSE(card.ContainsScreenPoint({540 + 91, 410}));
}

TEST(Node, ReparentingKeepsWorldPositionWhenAsked) {
    App app;
    auto& a = app.CreateNode("a");
    a.SetLocalPosition({100, 200, 0});
    a.SetLocalScale({2, 2, 1});
    auto& b = app.CreateNode("b");
    auto& child = b.CreateChild("child");
    child.SetLocalPosition({10, 10, 0});
    child.SetParent(&a, true);
    EXPECT_NEAR(child.position().x, 10, 1e-4);
    EXPECT_NEAR(child.localPosition().x, -45, 1e-4);
    child.SetParent(&b, false);
    EXPECT_NEAR(child.position().x, -45, 1e-4);
}

TEST(Node, DontDestroyOnLoadSurvivesASceneReload) {
    App app;
    auto& kept = app.CreateNode("kept");
    app.CreateNode("gone");
    app.DontDestroyOnLoad(kept);
    app.ReloadScene();
    EXPECT_EQ(app.FindByPath("gone"), nullptr);
    EXPECT_EQ(app.FindByPath("kept"), &kept);
}

TEST(App, PauseAndQuitReachActiveComponents) {
    struct Listener : Component {
        std::vector<std::string>* log;
        explicit Listener(std::vector<std::string>* l) : log(l) {}
        void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { log->push_back("quit"); }
    };
    std::vector<std::string> log;
    {
        App app;
        app.CreateNode("a").AddComponent<Listener>(&log);
        auto& hidden = app.CreateNode("b");
        hidden.AddComponent<Listener>(&log);
        hidden.SetActive(false);
        app.SetPaused(true);
        app.SetPaused(true);  // no second notice
        app.SetPaused(false);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit", "quit"}));
}
