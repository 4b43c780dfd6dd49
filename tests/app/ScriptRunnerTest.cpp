/*
 * Drives app::ScriptRunner with script text against a live App and checks what reaches the app,
 * what lands in files and which error text comes back. The runner moves time only through the step
 * callback the fixtures hand it, which counts a frame and then steps the App, so a test can tell
 * exactly how many frames a command cost. HarnessWorld runs whole scripts or single lines, and
 * ButtonsWorld adds a tree of buttons for path lookups. The settle tests use CountedFrames with
 * real threads and sleeps, and there the frame count must stay at zero.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "app/HarnessGame.h"
#include "engine/App.h"
#include "engine/PrefsStore.h"
#include "engine/input/EventSystem.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/net/WebRequests.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/core/LogLines.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Keeps the pointer events in the order they arrive, as text such as "down 10,180", so one vector
// comparison checks kind, order and position together.
struct Pad : Component, IPointerDownHandler, IPointerUpHandler {
    std::vector<std::string> log;
    void OnPointerDown(const PointerEventData& e) override { log.push_back(Where("down", e)); }
    void OnPointerUp(const PointerEventData& e) override { log.push_back(Where("up", e)); }
    static std::string Where(const char* what, const PointerEventData& e) {
        // The casts drop any fraction, so a position is compared by whole pixels.
        return std::string(what) + " " + std::to_string(int(e.position.x)) + "," +
               std::to_string(int(e.position.y));
    }
};

// Adds the flag as 0 or 1 on each update, so `seen` counts frames in which the key read as down,
// not key presses.
struct BackWatcher : Component {
    int seen = 0;
    void Update() override { seen += app().Service<EventSystem>().BackKeyDown(); }
};

// Member order matters: the runner is built from `app` and its callback uses `frames`, so both are
// declared before it and destroyed after it.
struct HarnessWorld : ::testing::Test {
    testing_support::TempDir dir;
    // The lambda is called on the spot, because the screen size has to be in the options before
    // the App is constructed.
    App app{[] {
        AppOptions o;
        o.screen.width = 100;
        o.screen.height = 200;
        return o;
    }()};
    int frames = 0;
    // The callback captures `this`, so it stays valid only while the fixture stays in place. The
    // last entry is the HarnessGame, and null means no game is attached.
    app::ScriptRunner runner{app,
                             {[this](float dt) {
                                  ++frames;
                                  app.Step(dt);
                              },
                              nullptr, nullptr}};

    // Turns the text into a stream, so line numbers in `error` count from 1 at the start of
    // `script`, comments included.
    bool Run(const std::string& script, std::string& error) {
        std::istringstream in(script);
        return runner.Run(in, error);
    }
};

}  // namespace

TEST_F(HarnessWorld, ABadLineStopsTheRunAndIsNamed) {
    std::string error;
    EXPECT_FALSE(Run("# a comment\nframes 2\njump 3 4\nframes 100\n", error));
    EXPECT_NE(error.find("script line 3"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown command jump"), std::string::npos) << error;
    EXPECT_EQ(frames, 2);  // nothing after the bad line ran

    // Each line is refused for its own reason: a missing, negative, non-numeric or surplus
    // argument, an unknown name, or a number out of range. 86401 is one second more than a day,
    // and 1e39 is beyond the largest float (about 3.4e38) though a double holds it. /dev/full can
    // be opened but fails when data is written, so dump and prefs must check the write and not
    // just the opening.
    const char* bad[] = {"wait",
                         "wait -1",
                         "frames x",
                         "tap 1",
                         "drag 1 2 3",
                         "key home",
                         "tap-card 3",
                         "click Nowhere",
                         "quit extra",
                         "wait 1e12",
                         "wait 86401",
                         "frames 999999999",
                         "dump /dev/full",
                         "prefs /dev/full",
                         "screen 720x1280x3",
                         "drag 1 2 3 4 1e12",
                         "drag 1 2 3 4 86401",
                         "tap 1e39 5",
                         "drag 0 0 5 -1e300"};
    // One runner takes all the lines in turn, so a refused line must not stop it from judging the
    // next. Each also has to give a reason in `why`.
    for (const char* line : bad) {
        std::string why;
        EXPECT_FALSE(runner.RunLine(line, why)) << line;
        EXPECT_FALSE(why.empty()) << line;
    }
}

// On Linux a folder can be opened as a stream and fails only when read, so checking the opening
// alone would make it look like an empty script that succeeds.
TEST_F(HarnessWorld, AScriptThatCannotBeReadIsAnErrorNotAnEmptyRun) {
    std::string error;
    EXPECT_FALSE(runner.RunFile(dir.path(), error)) << "a folder";
    EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;
    // Emptied so that the check below cannot pass on the text left by the folder.
    error.clear();
    EXPECT_FALSE(runner.RunFile(dir / "missing.txt", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(HarnessWorld, PrefsWritesStoredBytesThatAreNotUtf8Escaped) {
    app.prefs().SetString("valid", "caf\xc3\xa9 \xe7\x89\x8c");
    // The length 8 is the byte count of the literal. FF never occurs in UTF-8, C3 needs a
    // continuation byte but meets "(", and ED A0 80 would encode a surrogate, which UTF-8 forbids.
    // Five bytes are therefore escaped, while "a", "(" and "z" stay as they are.
    app.prefs().SetString("broken", std::string("a\xff\xc3(\xed\xa0\x80z", 8));
    app.prefs().SetString(std::string("key\xfe"), "v");
    std::string error;
    ASSERT_TRUE(Run("prefs " + (dir / "prefs.json").string() + "\n", error)) << error;
    std::ifstream in(dir / "prefs.json");
    // With exceptions off, malformed JSON gives a discarded value, which the assertion reports
    // instead of the parser throwing.
    const auto written = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(written.is_discarded());
    EXPECT_EQ(written["valid"], "caf\xc3\xa9 \xe7\x89\x8c");
    EXPECT_EQ(written["broken"], "a\\xFF\\xC3(\\xED\\xA0\\x80z");
    // Keys go through the same escaping as values; a raw FE in a key would make the JSON just as
    // invalid.
    EXPECT_EQ(written["key\\xFE"], "v");
}

TEST_F(HarnessWorld, WaitStepsTheVirtualClockAtSixtyFramesASecond) {
    std::string error;
    ASSERT_TRUE(Run("wait 0.5\nframes 3\n", error)) << error;
    // Half a second is 30 frames of 1/60 s, and `frames 3` adds three more.
    EXPECT_EQ(frames, 33);
    // The tolerance leaves room for rounding as the clock adds up float steps.
    EXPECT_NEAR(app.clock().time(), 33.0 / 60.0, 1e-4);
}

TEST_F(HarnessWorld, PointerCommandsArriveInScreenSpace) {
    auto& canvas = app.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    auto& pad = canvas.CreateChild("pad");
    pad.SetAnchors({0, 0}, {1, 1});  // the whole screen
    pad.AddComponent<Image>()->solidColor = true;
    auto* handler = pad.AddComponent<Pad>();
    std::string error;
    // On the 200-pixel screen, script y 20 becomes 180 and y 180 becomes 20. The drag's release is
    // logged at its end point, and the moves in between leave no entry because Pad handles only
    // down and up.
    ASSERT_TRUE(Run("tap 10 20\ndrag 10 20 90 180 0.1\n", error)) << error;
    // Window y grows downwards; world y upwards from the bottom of the 200-pixel screen.
    EXPECT_EQ(handler->log,
              (std::vector<std::string>{"down 10,180", "up 10,180", "down 10,180", "up 90,20"}));
}

TEST_F(HarnessWorld, BackKeyIsSeenForOneFrame) {
    auto* watcher = app.CreateNode("w").AddComponent<BackWatcher>();
    std::string error;
    // The five extra frames give a key that stayed down the chance to be counted again; a key
    // released before any update would leave 0.
    ASSERT_TRUE(Run("key back\nframes 5\n", error)) << error;
    EXPECT_EQ(watcher->seen, 1);
}

TEST_F(HarnessWorld, DumpAndPrefsWriteWhatTheAppHolds) {
    auto& label = app.CreateNode("UIGame").CreateChild("textScore");
    label.AddComponent<Text>("120");
    // The two prefs differ in type on purpose: the integer must come out as a JSON number, and the
    // string that happens to hold JSON must stay a string rather than become an object.
    app.prefs().SetInt("GameData_Score", 120);
    app.prefs().SetString("DataSettingSave", "{\"x\":1}");
    const auto dumpFile = dir / "d.json", prefsFile = dir / "p.json";
    std::string error;
    ASSERT_TRUE(
        Run("dump " + dumpFile.string() + "\nprefs " + prefsFile.string() + "\nquit\nframes 9\n", error))
        << error;
    // Dump and prefs run no frame of their own, so any frame counted here would have to come from
    // the line after quit.
    EXPECT_EQ(frames, 0);  // quit ends the script
    auto dump = nlohmann::json::parse(std::ifstream(dumpFile));
    EXPECT_EQ(dump["texts"]["UIGame/textScore"], "120");
    EXPECT_TRUE(dump["dialogs"].is_array());
    auto prefs = nlohmann::json::parse(std::ifstream(prefsFile));
    EXPECT_EQ(prefs["GameData_Score"], 120);
    EXPECT_EQ(prefs["DataSettingSave"], "{\"x\":1}");
}

TEST_F(HarnessWorld, BackgroundAndForegroundPauseTheApp) {
    std::string error;
    // Single lines are used so that the pause is checked right after its command, with no frame
    // asked for in between.
    ASSERT_TRUE(runner.RunLine("background", error));
    EXPECT_TRUE(app.isPaused());
    ASSERT_TRUE(runner.RunLine("foreground", error));
    EXPECT_FALSE(app.isPaused());
}

namespace {

// A screen with two button bars (the side one hidden), a dialog of its own, a switched-off button, a
// dialog fading out, a label, and a button at the top of the tree.
struct ButtonsWorld : HarnessWorld {
    // The full path is the key because BtnUndo, BtnHint and BtnClose each occur twice in the tree.
    std::map<std::string, int> clicks;  // by full path

    Node& AddButton(Node& parent, const std::string& name) {
        Node& node = parent.CreateChild(name);
        // The path is read when the click happens, not when the button is made. The listener holds
        // a reference to the node, so it must not be called once the node is gone.
        node.AddComponent<Button>()->onClick.AddListener([this, &node] { ++clicks[node.Path()]; });
        return node;
    }

    ButtonsWorld() {
        Node& game = app.CreateNode("UIControl").CreateChild("Canvas").CreateChild("UIGame");
        Node& bottom = game.CreateChild("BottomBar");
        AddButton(bottom, "BtnUndo");
        AddButton(bottom, "BtnHint");
        Node& side = game.CreateChild("SideBar");
        AddButton(side, "BtnUndo");
        // Only the bar is switched off and its button keeps its own flag, so a lookup has to take
        // the ancestors into account to see the button as hidden.
        side.SetActive(false);
        // This button is disabled on itself, while the one under UITipSetting is blocked by its
        // parent's CanvasGroup. Both remain active nodes, so click finds them and then refuses.
        AddButton(game, "BtnAutoPlay").GetComponent<Button>()->interactable = false;
        game.CreateChild("textScore").AddComponent<Text>("0");
        Node& tip = app.CreateNode("UITipWin");
        AddButton(tip, "BtnHint");
        Node& fading = app.CreateNode("UITipSetting");
        fading.AddComponent<CanvasGroup>()->interactable = false;
        AddButton(fading, "BtnClose");
        AddButton(app.sceneRoot(), "BtnClose");  // a whole path that also ends another
    }
};

}  // namespace

// A full path wins over suffix matches: BtnClose presses the root button although
// UITipSetting/BtnClose ends the same way. Otherwise exactly one active node may match, and the
// suffix has to begin at a whole name. Hidden matches do not count, but the error mentions them
// when nothing else fits.
TEST_F(ButtonsWorld, ClickTakesAFullPathOrASuffixNamingOneActiveNode) {
    const std::string undo = "UIControl/Canvas/UIGame/BottomBar/BtnUndo";
    struct Case {
        std::string line;
        std::string pressed;  // full path; empty when the line must fail
        std::vector<std::string> inError;
    };
    const Case cases[] = {
        {"click " + undo, undo, {}},
        {"click BtnUndo", undo, {}},  // the side bar's is hidden
        {"click BottomBar/BtnUndo", undo, {}},
        {"click BtnHint",
         "",
         {"BtnHint names 2 active nodes", "UIControl/Canvas/UIGame/BottomBar/BtnHint", "UITipWin/BtnHint"}},
        {"click tnUndo", "", {"no active node at or ending with tnUndo"}},  // whole names only
        {"click BtnNowhere", "", {"no active node at or ending with BtnNowhere"}},
        {"click SideBar/BtnUndo",
         "",
         {"no active node", "(hidden: UIControl/Canvas/UIGame/SideBar/BtnUndo)"}},
        {"click UIControl/Canvas/UIGame/SideBar/BtnUndo",
         "",
         {"no active node at or ending with", "(hidden: UIControl/Canvas/UIGame/SideBar/BtnUndo)"}},
        {"click BtnAutoPlay", "", {"UIControl/Canvas/UIGame/BtnAutoPlay cannot be clicked now"}},
        {"click BtnClose", "BtnClose", {}},
        {"click UITipSetting/BtnClose", "", {"UITipSetting/BtnClose cannot be clicked now"}},
        {"click textScore", "", {"UIControl/Canvas/UIGame/textScore is not a button"}},
    };
    // The cases share one tree, so the clicks are cleared each time to keep an earlier press out
    // of the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        clicks.clear();
        std::string error;
        EXPECT_EQ(Run("# first line\n" + c.line + "\n", error), !c.pressed.empty()) << error;
        if (c.pressed.empty()) {
            EXPECT_TRUE(clicks.empty());
            EXPECT_NE(error.find("script line 2: "), std::string::npos) << error;
        } else {
            // Comparing the whole map also catches a second press or a press on some other button.
            EXPECT_EQ(clicks, (std::map<std::string, int>{{c.pressed, 1}}));
        }
        for (const auto& part : c.inError) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

TEST_F(ButtonsWorld, DumpListsTheButtonsThatClickCanPressNow) {
    const auto file = dir / "d.json";
    std::string error;
    ASSERT_TRUE(Run("dump " + file.string() + "\n", error)) << error;
    const auto dump = nlohmann::json::parse(std::ifstream(file));
    // The order is that of the tree. Left out are the hidden side bar's button, the disabled
    // BtnAutoPlay and the button in the fading dialog.
    EXPECT_EQ(dump["buttons"], nlohmann::json::array({"UIControl/Canvas/UIGame/BottomBar/BtnUndo",
                                                      "UIControl/Canvas/UIGame/BottomBar/BtnHint",
                                                      "UITipWin/BtnHint", "BtnClose"}));
    // Feeds each listed path back to click, so the dump and the command must agree on what can be
    // pressed.
    for (const auto& path : dump["buttons"]) {
        SCOPED_TRACE(path.get<std::string>());
        clicks.clear();
        EXPECT_TRUE(runner.RunLine("click " + path.get<std::string>(), error)) << error;
        EXPECT_EQ(clicks[path], 1);
    }
}

namespace {

// An app whose script runner counts the frames it runs: `settle` must run none headless.
struct CountedFrames {
    // The runner is declared last, so `app` and `frames` exist before it is built. Its callback
    // holds `this`, so the object must not be moved or copied, and `game` is not owned and has to
    // outlive it.
    explicit CountedFrames(app::HarnessGame* game)
        : runner{app,
                 {[this](float dt) {
                      ++frames;
                      app.Step(dt);
                  },
                  nullptr, game}} {}
    App app{AppOptions{}};
    int frames = 0;
    app::ScriptRunner runner;
};

}  // namespace

// The game's own work on another thread (the winnable check's search) keeps `settle` waiting as the
// network does: it hands its answer to the main thread, which takes it without a frame.
TEST(HarnessSettle, WaitsForTheGamesWorkOnAnotherThreadWithoutRunningAFrame) {
    // Busy is the one answer that changes during the test; the lookups report no card or pile. The
    // object is declared ahead of the world, so it outlives the runner that points to it.
    struct Searching : app::HarnessGame {
        std::atomic<bool> busy{true};
        std::optional<engine::Vector2> CardTapPoint(int) const override { return std::nullopt; }
        std::optional<engine::Vector2> CardCenter(int) const override { return std::nullopt; }
        std::optional<engine::Vector2> PileTopCenter(int) const override { return std::nullopt; }
        std::optional<engine::Vector2> PileCenter(int) const override { return std::nullopt; }
        void Dump(nlohmann::json&) const override {}
        Phase CurrentPhase() const override { return Phase::Play; }
        bool Busy() const override { return busy; }
    } game;
    CountedFrames world(&game);
    App& app = world.app;
    app::ScriptRunner& runner = world.runner;
    bool answered = false;
    // The answer is posted rather than set here, and `busy` turns false only inside the posted
    // job. Settle must therefore run the main thread's jobs while it waits, or it would sit there
    // until its bound.
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        app.mainThread().Post([&] {
            answered = true;
            game.busy = false;
        });
    });
    std::string error;
    // Settle also returns true when it gives up, so `answered` is what proves that it waited.
    EXPECT_TRUE(runner.RunLine("settle 5", error)) << error;
    // The thread refers to locals of this test, so it has to end before they go out of scope.
    worker.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(world.frames, 0);
}

// A web request in flight holds `settle` until its answer has been handed to the game, without a frame
// (the virtual clock stands still); a server slower than the line's bound is given up on with a warning,
// and the script goes on.
TEST(HarnessSettle, WaitsForAWebRequestInFlightAndGivesUpAtItsBound) {
    testing_support::LocalHttpServer http;
    http.server.Get("/slow", [](const httplib::Request& req, httplib::Response& res) {
        // A plain request takes 300 ms, well inside a 5 s bound; one with `long` takes 1500 ms and
        // overruns a 0.2 s bound.
        std::this_thread::sleep_for(std::chrono::milliseconds(req.has_param("long") ? 1500 : 300));
        res.set_content("{}", "application/json");
    });
    ASSERT_TRUE(http.Start());
    CountedFrames world(nullptr);
    App& app = world.app;
    app::ScriptRunner& runner = world.runner;
    auto& requests = app.Service<WebRequests>();
    // Adds 1 only for a successful response. The counter is held by reference, so it must live
    // until the request has been answered.
    const auto fetch = [&](const std::string& url, int& answers) {
        WebRequest request;
        request.url = url;
        requests.Get(request, [&answers](const WebResponse& response) { answers += response.ok(); });
    };
    std::string error;

    int quick = 0;
    fetch(http.Url("/slow"), quick);
    EXPECT_TRUE(runner.RunLine("settle 5", error)) << error;
    EXPECT_EQ(quick, 1);
    EXPECT_EQ(requests.InFlight(), 0);
    EXPECT_EQ(world.frames, 0);

    testing_support::LogLines log;
    int late = 0;
    fetch(http.Url("/slow?long=1"), late);
    EXPECT_TRUE(runner.RunLine("settle 0.2", error)) << error;
    EXPECT_EQ(late, 0);
    // Giving up does not cancel the request; it stays in flight and can still deliver its answer.
    EXPECT_EQ(requests.InFlight(), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "settle: 1 web requests still in flight after 0.2 s"));
    // With no number, settle falls back to its own bound, which must cover the rest of the 1.5 s.
    // This also delivers the answer while `late` still exists.
    EXPECT_TRUE(runner.RunLine("settle", error)) << error;
    EXPECT_EQ(late, 1);
    EXPECT_EQ(world.frames, 0);
}
