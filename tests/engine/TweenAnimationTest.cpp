/*
 * Checks the component that turns settings, given as JSON or as a struct, into a tween on its
 * node. The fixture supplies an app, a panel and a canvas group to fade. Tests step the app by
 * whole frames of 1/60 s and read the alpha or position after each stretch, so every expected
 * number follows from frames times 1/60 s.
 */
#include "engine/tween/TweenAnimation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

struct DialogWorld : ::testing::Test {
    // The app comes first because the members below are initialised from it in order of
    // declaration.
    App app{AppOptions{.seed = 1}};
    Node& panel = app.CreateNode("panel");
    CanvasGroup& group = *panel.AddComponent<CanvasGroup>();
};

}  // namespace

TEST_F(DialogWorld, PiecePlaysForwardsThenBackwardsAndReportsItsFullDuration) {
    auto& fade = *panel.AddComponent<TweenAnimation>();
    ASSERT_TRUE(fade.LoadJson(nlohmann::json::parse(
        R"({"type": "CanvasGroupFade", "from": 0, "to": 1, "duration": 0.2, "delay": 0.1, "ease": "Linear",
            "autoPlay": false})")));
    auto& slide =
        *panel.AddComponent<TweenAnimation>(TweenAnimation::Settings{.type = TweenAnimation::Type::LocalMove,
                                                                     .to = {0, 100, 0},
                                                                     .from = Vector3{0, -100, 0},
                                                                     .duration = 0.1f,
                                                                     .ease = Ease::Linear,
                                                                     .loops = 2,
                                                                     .loopType = LoopType::Yoyo,
                                                                     .autoPlay = false});
    // The duration counts the delay and every loop: 0.1 + 0.2 s for the fade, 2 x 0.1 s for the
    // slide.
    EXPECT_FLOAT_EQ(fade.GetDuration(), 0.3f);
    EXPECT_FLOAT_EQ(slide.GetDuration(), 0.2f);
    app.StepFrames(30);
    // The fade's from value is 0, so an alpha still at 1 also shows that loading did not apply it.
    EXPECT_EQ(group.alpha, 1.f);  // nothing plays on its own

    fade.DOPlayForward();
    app.StepFrames(12);  // delay 0.1 s, then half of the fade
    EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
    app.StepFrames(6);
    EXPECT_EQ(group.alpha, 1.f);
    fade.DOPlayBackwards();  // closing: no delay backwards
    app.StepFrames(6);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
    app.StepFrames(6);
    EXPECT_EQ(group.alpha, 0.f);
    ASSERT_TRUE(fade.tween());
    EXPECT_TRUE(fade.tween()->IsActive());  // kept for the next show

    slide.DORestart();
    app.StepFrames(6);
    // One play of 0.1 s takes 6 frames, so the first ends at 100 and the second runs back to -100.
    EXPECT_NEAR(panel.localPosition().y, 100, 1e-3f);
    app.StepFrames(6);
    EXPECT_EQ(panel.localPosition().y, -100);  // the yoyo came back
    slide.DOKill();
    EXPECT_FALSE(slide.tween());
}

TEST_F(DialogWorld, AutoPlayRelativeAndBadDocuments) {
    panel.SetLocalPosition({5, 5, 0});
    auto& piece = *panel.AddComponent<TweenAnimation>();
    ASSERT_TRUE(piece.LoadJson(nlohmann::json::parse(
        R"({"type": "LocalMove", "to": [10, 0], "relative": true, "duration": 0.1, "ease": "nonsense",
            "loops": "three"})")));
    // A known type is enough for loading to succeed; the unknown ease and the text for loops fall
    // back to these values.
    EXPECT_EQ(piece.settings().ease, Ease::OutQuad);
    EXPECT_EQ(piece.settings().loops, 1);
    app.StepFrames(8);  // Start makes it; it counts from the next frame
    // Relative adds the target to the position at the start: 5 + 10 in x, 5 + 0 in y.
    EXPECT_EQ(panel.localPosition(), (Vector3{15, 5, 0}));

    EXPECT_FALSE(piece.LoadJson(nlohmann::json::parse(R"({"type": "Explode"})")));
    EXPECT_FALSE(piece.LoadJson(nlohmann::json::parse("[1, 2]")));
    // A fade on a node without a graphic makes no tween and says so, nothing crashes.
    auto& orphan = *app.CreateNode("bare").AddComponent<TweenAnimation>(
        TweenAnimation::Settings{.type = TweenAnimation::Type::Fade, .autoPlay = false});
    orphan.DOPlayForward();
    EXPECT_FALSE(orphan.tween());
}

TEST_F(DialogWorld, DestroyedPieceTakesItsTweenAlong) {
    auto& piece = *panel.AddComponent<TweenAnimation>(
        TweenAnimation::Settings{.type = TweenAnimation::Type::CanvasGroupFade, .toValue = 0, .duration = 1});
    app.StepFrames(2);
    // The shared pointer keeps the tween readable after its component has been destroyed.
    TweenPtr tween = piece.tween();
    ASSERT_TRUE(tween && tween->IsPlaying());
    piece.Destroy();
    app.StepFrames(1);
    EXPECT_FALSE(tween->IsActive());
    const float alpha = group.alpha;
    app.StepFrames(5);
    // The fade lasts 1 s and has run only a few frames, so a tween still alive would have changed
    // the alpha further.
    EXPECT_EQ(group.alpha, alpha);
}
