/*
 * Follows a singleton component through its life: created at first use or adopted from the scene,
 * kept across a scene reload, and answered with null once destroyed or while the app tears down.
 * The instance and its destroyed state belong to one app, so a nested app gets its own. The log
 * lines tell which path was taken.
 */
#include "engine/App.h"
#include "platform/core/LogLines.h"
#include "platform/core/Singleton.h"

#include <gtest/gtest.h>

using engine::LogLevel;
using testing_support::LogLines;

namespace {

class Keeper : public pz::Singleton<Keeper> {
  public:
    int value = 0;
};

// Asks for a singleton nobody has created yet while the app tears down.
class LateAsker : public engine::Component {
  public:
    bool* answeredNone = nullptr;

  protected:
    // The answer is written through a pointer because the component is gone by the time the test
    // can look.
    void OnDestroy() override { *answeredNone = Keeper::Instance() == nullptr; }
};

struct SingletonTest : testing::Test {
    engine::App app;
    LogLines log;
};

}  // namespace

TEST_F(SingletonTest, FirstUseCreatesAKeptNodeAndLaterUsesGetTheSame) {
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->node().name(), "(singleton) Keeper");
    EXPECT_EQ(keeper->node().parent(), &app.persistentRoot());
    EXPECT_TRUE(log.Has(LogLevel::Info, "(singleton) Keeper"));
    keeper->value = 5;
    app.ReloadScene();
    app.Step(1.f / 60);
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(app.FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SingletonTest, AComponentAlreadyInTheSceneIsUsed) {
    // The singleton is looked for in the scene before a node is made for it; the log line then
    // names the node it was found on.
    Keeper* placed = app.CreateNode("Placed").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), placed);
    EXPECT_EQ(log.At(LogLevel::Info),
              std::vector<std::string>{"[Singleton] Using instance already created: Placed"});
}

TEST_F(SingletonTest, TwoInTheSceneIsReportedAndOneIsKept) {
    Keeper* a = app.CreateNode("A").AddComponent<Keeper>();
    Keeper* b = app.CreateNode("B").AddComponent<Keeper>();
    Keeper* chosen = Keeper::Instance();
    // Either of the two will do; what matters is that later calls keep to the same choice.
    EXPECT_TRUE(chosen == a || chosen == b);
    EXPECT_EQ(
        log.At(LogLevel::Error),
        std::vector<std::string>{"[Singleton] Something went really wrong  - there should never be more than "
                                 "1 singleton! Reopenning the scene might fix it."});
    EXPECT_EQ(Keeper::Instance(), chosen);
}

TEST_F(SingletonTest, OnceDestroyedItAnswersNoneAndIsNotRebuilt) {
    Keeper::Instance()->node().Destroy();
    // The frame lets the destruction take effect before the instance is asked for again.
    app.Step(1.f / 60);
    // Creating the keeper wrote lines too; from here on the log holds what the refused request
    // causes.
    log.Clear();
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_EQ(
        log.At(LogLevel::Warning),
        std::vector<std::string>{"[Singleton] Instance 'Keeper' already destroyed on application quit. Won't "
                                 "create again - returning null."});
    EXPECT_TRUE(app.FindObjectsOfType<Keeper>(true).empty());
}

TEST_F(SingletonTest, ADestroyedDuplicateLeavesTheInstanceAlone) {
    Keeper* kept = Keeper::Instance();
    Keeper* stray = app.CreateNode("Stray").AddComponent<Keeper>();
    // The stray is the same type but not the chosen instance, so its end must not mark the
    // singleton as destroyed.
    stray->node().Destroy();
    app.Step(1.f / 60);
    EXPECT_EQ(Keeper::Instance(), kept);
}

TEST_F(SingletonTest, EveryAppHasItsOwn) {
    Keeper* outer = Keeper::Instance();
    {
        engine::App other;
        Keeper* inner = Keeper::Instance();
        ASSERT_NE(inner, nullptr);
        EXPECT_NE(inner, outer);
        EXPECT_EQ(&inner->app(), &other);
    }  // the other app's teardown does not mark the outer one's as destroyed
    EXPECT_EQ(Keeper::Instance(), outer);
}

TEST(SingletonQuit, NothingIsCreatedWhileTheAppTearsDown) {
    bool answeredNone = false;
    {
        engine::App app;
        // No Keeper is ever made in this app, so the null comes from the teardown itself and not
        // from an earlier instance having been destroyed. The inner scope ends the app before the
        // flag is read.
        app.CreateNode("Asker").AddComponent<LateAsker>()->answeredNone = &answeredNone;
    }
    EXPECT_TRUE(answeredNone);
}
