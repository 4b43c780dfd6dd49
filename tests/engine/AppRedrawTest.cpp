// Which frames a window draws, and how long it may sleep between them: the app is marked changed by
// whatever alters what the screen shows, and says how soon it next needs a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/App.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct Host : Component {};

struct RedrawWorld : ::testing::Test {
    App app;
    Node& panel = app.CreateNode("panel");
    Node& card = panel.CreateChild("card");
    Node& other = panel.CreateChild("other");
    Image* image = card.AddComponent<Image>("Textures/Card", "card_back");
    Text* label = other.AddComponent<Text>("00:01");
    CanvasGroup* group = panel.AddComponent<CanvasGroup>();
    Host* host = app.CreateNode("host").AddComponent<Host>();

    // Runs frames until one changes nothing, as a window does after a change; answers how many.
    int Settle() {
        for (int frames = 1; frames <= 10; ++frames) {
            app.Step(1.f / 60);
            if (!app.TakeChanged()) return frames;
        }
        return -1;
    }
    // One frame; answers whether a window would draw it.
    bool StepDraws(float dt = 1.f / 60) {
        app.Step(dt);
        return app.TakeChanged();
    }
};

constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

TEST_F(RedrawWorld, AFrameIsDrawnOnlyWhenWhatTheScreenShowsChanged) {
    ASSERT_EQ(Settle(), 2) << "the first frame is drawn, the next has nothing new";
    const struct {
        const char* what;
        std::function<void()> act;
        bool draws;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a node moved",
         [&] {
             card.SetAnchoredPosition({10, 0});
         },
         true},
        {"the same place again",
         [&] {
             card.SetAnchoredPosition({10, 0});
         },
         false},
        {"the same local position", [&] { card.SetLocalPosition(card.localPosition()); }, false},
        {"scaled",
         [&] {
             card.SetLocalScale({2, 2, 1});
         },
         true},
        {"turned", [&] { card.SetLocalRotation(30); }, true},
        {"resized",
         [&] {
             card.SetSizeDelta({90, 130});
         },
         true},
        {"hidden", [&] { other.SetActive(false); }, true},
        {"hidden again", [&] { other.SetActive(false); }, false},
        {"shown", [&] { other.SetActive(true); }, true},
        {"brought to front", [&] { card.SetAsLastSibling(); }, true},
        {"already in front", [&] { card.SetAsLastSibling(); }, false},
        {"the same text", [&] { label->SetText("00:01"); }, false},
        {"the clock ticked", [&] { label->SetText("00:02"); }, true},
        {"tinted",
         [&] {
             image->SetColor({1, 0, 0, 1});
         },
         true},
        {"the same tint",
         [&] {
             image->SetColor({1, 0, 0, 1});
         },
         false},
        {"faded", [&] { image->SetAlpha(0.5f); }, true},
        {"another sprite", [&] { image->SetSprite("card_num_s1_1"); }, true},
        {"the same sprite", [&] { image->SetSprite("card_num_s1_1"); }, false},
        {"filled", [&] { image->SetFillAmount(0.5f); }, true},
        {"a field written, then said", [&] { image->preserveAspect = true, image->SetDirty(); }, true},
        {"disabled", [&] { image->SetEnabled(false); }, true},
        {"a component added", [&] { other.AddComponent<Image>(); }, true},
        {"a node added", [&] { panel.CreateChild("new"); }, true},
        {"a node destroyed", [&] { panel.Find("new")->Destroy(); }, true},
        {"moved under another parent", [&] { other.SetParent(&card); }, true},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(StepDraws(), c.draws) << c.what;
        Settle();
    }
}

TEST_F(RedrawWorld, ChangesBetweenFramesAreDrawnByTheNextOne) {
    Settle();
    label->SetText("paused");  // a background notice arrives between frames
    EXPECT_TRUE(StepDraws());
    EXPECT_FALSE(StepDraws());
}

// A fade of a canvas group writes a plain field no setter sees: the tween itself keeps frames drawn,
// its last frame included, and then the table is still.
TEST_F(RedrawWorld, ATweenIsDrawnEveryFrameUpToItsLastOne) {
    Settle();
    DOFade(*group, 0, 0.1f);
    int drawn = 0;
    for (int frame = 0; frame < 12; ++frame) drawn += StepDraws() ? 1 : 0;
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(drawn, 6) << "its six frames of 1/60 s";
    EXPECT_FALSE(StepDraws());
    EXPECT_EQ(app.IdleFor(), kNever);
}

TEST_F(RedrawWorld, LiveParticlesAreDrawnUntilTheyDie) {
    auto* particles = panel.CreateChild("burst").AddComponent<ParticleSystem>();
    Settle();
    particles->Play();
    ASSERT_TRUE(particles->IsAlive());
    while (particles->IsAlive()) ASSERT_TRUE(StepDraws());
    EXPECT_FALSE(StepDraws());
}

TEST_F(RedrawWorld, IdleForIsTheTimeUntilTheNextFrameSomethingWaitsFor) {
    Settle();
    EXPECT_EQ(app.IdleFor(), kNever) << "nothing scheduled: only input can change anything";

    host->StartRoutine([]() -> Routine { co_await Wait(0.5f); }());
    EXPECT_NEAR(app.IdleFor(), 0.5, 1e-6);
    app.Step(0.2f);
    EXPECT_NEAR(app.IdleFor(), 0.3, 1e-6);

    // A routine waiting on another waits as long as that one does.
    host->StartRoutine([]() -> Routine { co_await []() -> Routine { co_await Wait(0.1f); }(); }());
    EXPECT_NEAR(app.IdleFor(), 0.1, 1e-6);
    app.Step(0.1f);  // the inner wait ends, and the outer routine with it
    app.Step(1.f / 60);
    EXPECT_NEAR(app.IdleFor(), 0.3 - 0.1 - 1.0 / 60, 1e-5);

    app.RequestFrameIn(0.05);  // a timer kept in an update
    EXPECT_NEAR(app.IdleFor(), 0.05, 1e-6);
    app.Step(0.05f);
    EXPECT_GT(app.IdleFor(), 0.05) << "the frame asked for has run";

    const RoutineId frames = host->StartRoutine([]() -> Routine {
        for (;;) co_await NextFrame();
    }());
    EXPECT_EQ(app.IdleFor(), 0) << "waits for frames, conditions and fixed steps need every frame";
    host->StopRoutine(frames);
    app.Step(1.f / 60);
    EXPECT_GT(app.IdleFor(), 0);
}

TEST_F(RedrawWorld, ComponentsThatCannotStartYetDoNotKeepTheAppAwake) {
    // A dialog built and hidden in the same frame: its component waits for Start until it is shown.
    Node& dialog = app.CreateNode("dialog");
    dialog.AddComponent<Host>();
    dialog.SetActive(false);
    Settle();
    EXPECT_EQ(app.IdleFor(), kNever);
    dialog.SetActive(true);
    EXPECT_EQ(app.IdleFor(), 0) << "shown: it starts in the next frame";
}

TEST_F(RedrawWorld, InputKeepsTheAppAwakeForTheFramesItSetsOff) {
    Settle();
    app.Service<EventSystem>().PointerMove({5, 5});
    app.Step(1.f / 60);
    EXPECT_EQ(app.IdleFor(), 0);
    app.Step(1.f / 60);
    EXPECT_EQ(app.IdleFor(), kNever);
}

namespace {

struct FixedCounter : Component {
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
};

}  // namespace

TEST_F(RedrawWorld, AFrameAfterASleepCoversItWhileAStalledFrameStillJumpsNoFurtherThanAQuarterSecond) {
    auto* counter = app.CreateNode("counter").AddComponent<FixedCounter>();
    bool resumed = false;
    host->StartRoutine([](bool& done) -> Routine {
        co_await Wait(3.f);
        done = true;
    }(resumed));
    Settle();
    const struct {
        const char* what;
        float dt, longest;
        double advance;
    } cases[] = {
        {"an ordinary frame", 1.f / 60, Clock::kMaxDeltaTime, 1.0 / 60},
        {"a stalled frame", 2.f, Clock::kMaxDeltaTime, Clock::kMaxDeltaTime},
        {"a longest below the ordinary one is the ordinary one", 2.f, 0.1f, Clock::kMaxDeltaTime},
        {"a frame after a 1 s sleep", 1.f, 1.25f, 1.0},
        {"a frame woken late, beyond what it slept and a frame", 5.f, 1.25f, 1.25},
    };
    for (const auto& c : cases) {
        const double before = app.clock().time();
        const int fixedBefore = counter->fixedSteps;
        app.Step(c.dt, c.longest);
        EXPECT_NEAR(app.clock().time() - before, c.advance, 1e-6) << c.what;
        // However long the frame, no more fixed steps than in the longest ordinary one: a long sleep
        // would otherwise cost a pass over every component per 20 ms slept.
        EXPECT_LE(counter->fixedSteps - fixedBefore,
                  int((Clock::kMaxDeltaTime + Clock::kFixedDeltaTime) / Clock::kFixedDeltaTime))
            << c.what;
        if (c.advance >= Clock::kFixedDeltaTime) {
            EXPECT_GE(counter->fixedSteps - fixedBefore, 1) << c.what;
        }
    }
    EXPECT_FALSE(resumed) << "under 3 s of app time so far";
    app.Step(1.f, 1.25f);
    EXPECT_TRUE(resumed) << "the wait ended in the frame that covered its last second";
}
