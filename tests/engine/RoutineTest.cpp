#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"

using namespace engine;

namespace {

struct Host : Component {};

struct RoutineWorld : ::testing::Test {
    App app;
    Host* host = app.CreateNode("host").AddComponent<Host>();
    std::vector<std::string> log;
    void Mark(const std::string& what) {
        log.push_back(what + "@" + std::to_string(app.clock().frameCount()));
    }
};

}  // namespace

TEST_F(RoutineWorld, FirstStepRunsAtOnceAndSecondsCountOnTheVirtualClock) {
    host->StartRoutine([](RoutineWorld& w) -> Routine {
        w.Mark("start");
        co_await Wait(0.3f);
        w.Mark("after 0.3");
        co_await Wait(0.01f);
        w.Mark("after 0.01");
    }(*this));
    ASSERT_EQ(log, std::vector<std::string>{"start@0"});
    app.StepFrames(17);
    EXPECT_EQ(log.size(), 1u);
    app.StepFrames(1);  // 18 frames of 1/60 s = 0.3 s
    EXPECT_EQ(log.back(), "after 0.3@18");
    app.StepFrames(1);  // a wait shorter than a frame resumes in the next frame, never the same one
    EXPECT_EQ(log.back(), "after 0.01@19");
    EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(RoutineWorld, FramesConditionsAndNestedRoutines) {
    bool flag = false;
    auto child = [](RoutineWorld& w) -> Routine {
        w.Mark("child");
        co_await WaitFrames(2);
        w.Mark("child done");
    };
    host->StartRoutine([](RoutineWorld& w, bool& flag, auto child) -> Routine {
        co_await NextFrame();
        w.Mark("next");
        co_await child(w);
        w.Mark("parent resumed");
        co_await WaitUntil([&] { return flag; });
        w.Mark("condition");
    }(*this, flag, child));
    app.StepFrames(5);
    flag = true;
    app.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"next@1", "child@1", "child done@3", "parent resumed@3",
                                             "condition@6"}));
}

TEST_F(RoutineWorld, EndOfFrameAndFixedStepWaits) {
    host->StartRoutine([](RoutineWorld& w) -> Routine {
        co_await WaitEndOfFrame();
        w.Mark("end of frame");
        co_await WaitFixedStep();
        w.Mark("fixed");
    }(*this));
    app.Step(0.01f);  // no fixed step yet (50 Hz)
    EXPECT_EQ(log, std::vector<std::string>{"end of frame@1"});
    app.Step(0.01f);
    EXPECT_EQ(log.back(), "fixed@2");
}

TEST_F(RoutineWorld, RoutinesEndWithTheirHostAndWhenItsNodeIsDeactivated) {
    auto forever = [](int& ticks) -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    int ticks = 0;
    host->StartRoutine(forever(ticks));
    app.StepFrames(3);
    EXPECT_EQ(ticks, 4);
    host->node().SetActive(false);
    app.StepFrames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(host->StartRoutine(forever(ticks)));  // inactive hosts take no routine

    host->node().SetActive(true);
    int other = 0;
    host->StartRoutine(forever(other));
    host->node().Destroy();
    app.StepFrames(3);
    EXPECT_EQ(other, 2);  // ran in its first step and in the frame of the destroy
}

TEST_F(RoutineWorld, StopRoutineFromOutsideAndFromWithin) {
    int ticks = 0;
    auto id = host->StartRoutine([](int& ticks) -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }(ticks));
    ASSERT_TRUE(host->IsRoutineRunning(id));
    host->StopRoutine(id);
    app.StepFrames(2);
    EXPECT_EQ(ticks, 1);

    host->StartRoutine([](Host* h, int& ticks) -> Routine {
        co_await NextFrame();
        ++ticks;
        h->StopAllRoutines();  // stops itself: its frame is freed only after it suspends
        co_await NextFrame();
        ++ticks;
    }(host, ticks));
    app.StepFrames(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(host->runningRoutineCount(), 0u);
}

// The pass over routines goes by the hosts' creation order, whatever order their routines began in;
// a routine started during a pass on a host that had none joins that pass if its host comes later.
TEST_F(RoutineWorld, HostsTakeTheirTurnsInCreationOrderAndOneStartedMidPassJoinsItWhereItBelongs) {
    Host* second = app.CreateNode("second").AddComponent<Host>();
    Host* third = app.CreateNode("third").AddComponent<Host>();
    Host* fourth = app.CreateNode("fourth").AddComponent<Host>();
    auto atEndOfFrame = [](RoutineWorld& w, std::string name) -> Routine {
        co_await WaitEndOfFrame();
        w.Mark(name);
    };
    for (Host* h : {third, host, second})
        h->StartRoutine([](RoutineWorld& w, std::string name) -> Routine {
            co_await NextFrame();
            w.Mark(name);
        }(*this, h->node().name()));
    // At the end of a frame the third host starts one on the first and one on the fourth: the first
    // has had its turn in this pass, the fourth has not.
    third->StartRoutine([](RoutineWorld& w, Host* first, Host* fourth, auto atEndOfFrame) -> Routine {
        co_await WaitEndOfFrame();
        first->StartRoutine(atEndOfFrame(w, "first at the end"));
        fourth->StartRoutine(atEndOfFrame(w, "fourth at the end"));
    }(*this, host, fourth, atEndOfFrame));
    app.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"host@1", "second@1", "third@1", "fourth at the end@1",
                                             "first at the end@2"}));

    // A host removed while others keep running leaves the rest of the pass as it was.
    log.clear();
    auto everyFrame = [](RoutineWorld& w, std::string name) -> Routine {
        for (;;) {
            co_await NextFrame();
            w.Mark(name);
        }
    };
    host->StartRoutine(everyFrame(*this, "first"));
    fourth->StartRoutine(everyFrame(*this, "fourth"));
    second->StartRoutine([](RoutineWorld& w, Host* first) -> Routine {
        co_await NextFrame();
        first->node().Destroy();
        w.Mark("second");
    }(*this, host));
    app.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first@3", "second@3", "fourth@3", "fourth@4"}));
}
