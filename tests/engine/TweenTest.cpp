/*
 * Checks easing curves and single tweens: their timing, loops, callbacks, killing and ties to a
 * node's lifetime. A tween is made by a DO function, shaped by chained setters and then driven by
 * stepping the app, so nothing moves until frames run. Tests that need the tween later keep a
 * shared pointer to it, which still answers after the tween has ended. Most expectations come from
 * counting frames of 1/60 s against the duration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct TweenWorld : ::testing::Test {
    // Has to precede the node, whose initialiser calls into the app.
    App app{AppOptions{.seed = 7}};
    Node& node = app.CreateNode("card");
};

// A curve with its value at t = 0.5; the ends need no field, since all the curves listed are
// checked for 0 and 1 there.
struct EaseCase {
    Ease ease;
    float atHalf;
};

}  // namespace

TEST(Ease, MidpointsAndEnds) {
    // Values of Penner's formulas at t = 0.5 (back overshoot 1.70158).
    const std::vector<EaseCase> cases{
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},  {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},  {Ease::OutElastic, 1.015625f}, {Ease::OutBounce, 0.765625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ease));
        // InBack, for example, gives 2.70158 x 0.125 - 1.70158 x 0.25 = -0.0876975. The InOut
        // curves all pass through 0.5, as Linear does, so this point alone cannot tell them apart.
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 1.f), 1.f, 1e-6f);
    }
    EXPECT_NEAR(Evaluate(Ease::InOutBack, 0.25f), -0.0996818f, 1e-5f);  // dips below 0 before the middle
    // Both the dashed lower-case form and the enumerator's own spelling are accepted; an unknown
    // name gives an empty optional.
    EXPECT_EQ(EaseFromName("out-cubic"), Ease::OutCubic);
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_FALSE(EaseFromName("wobbly").has_value());
}

TEST_F(TweenWorld, MoveStartsNextFrameEasesAndEndsExactlyOnTime) {
    node.SetLocalPosition({10, 0, 0});
    int completed = 0;
    Vector3 seenAtComplete;
    DOLocalMove(node, {100, 50, 1}, 0.3f)->SetEase(Ease::OutCubic).OnComplete([&] {
        ++completed;
        seenAtComplete = node.localPosition();
    });
    node.SetLocalPosition({0, 0, 0});  // the start value is read when the tween starts, not when made
    app.StepFrames(9);                 // 0.15 s: half way
    // OutCubic is at 0.875 half way, so a start at 0 gives 87.5; the earlier start of 10 would
    // have given 88.75.
    EXPECT_NEAR(node.localPosition().x, 100 * 0.875f, 1e-3f);
    app.StepFrames(8);
    // 17 frames are about 0.283 s, just short of the end.
    EXPECT_EQ(completed, 0);
    app.StepFrames(1);  // 18 frames = 0.3 s
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(seenAtComplete, (Vector3{100, 50, 1}));  // the end value is applied before the callback
    EXPECT_EQ(TweenManager::For(app).activeCount(), 0u);
}

TEST_F(TweenWorld, TweenMadeDuringAFrameCountsFromTheNextOne) {
    struct Starter : Component {
        void Update() override {
            if (!made) tween = DOLocalMoveX(node(), 60, 2 * kFrame)->SetEase(Ease::Linear).shared_from_this();
            // Set on every update, so only the first one makes a tween.
            made = true;
        }
        bool made = false;
        TweenPtr tween;
    };
    auto* starter = node.AddComponent<Starter>();
    app.StepFrames(1);
    // The frame that made the tween adds no time to it. The next one covers half of its two
    // frames, 30 of 60, and the one after ends it.
    EXPECT_EQ(starter->tween->Elapsed(), 0.f);
    app.StepFrames(1);
    EXPECT_NEAR(node.localPosition().x, 30, 1e-3f);
    app.StepFrames(1);
    EXPECT_FALSE(starter->tween->IsActive());
}

TEST_F(TweenWorld, DelayThenStartValueCapturedAfterIt) {
    auto tween = DOScale(node, 3.f, 0.1f)->SetEase(Ease::Linear).SetDelay(0.2f).shared_from_this();
    app.StepFrames(6);
    node.SetLocalScale({2, 2, 2});  // changed during the delay: the tween starts from here
    app.StepFrames(6);
    // 12 frames use up exactly the 0.2 s of delay, so the scale is still the one set by hand.
    EXPECT_EQ(node.localScale(), (Vector3{2, 2, 2}));
    app.StepFrames(3);  // half of the 0.1 s
    // Half way from 2 to 3. A start captured before the delay would give another value.
    EXPECT_NEAR(node.localScale().x, 2.5f, 1e-3f);
    app.StepFrames(3);
    EXPECT_EQ(node.localScale(), (Vector3{3, 3, 3}));
    EXPECT_FALSE(tween->IsActive());
    // The duration leaves the delay out, unlike the total of 0.3 s that passed.
    EXPECT_FLOAT_EQ(tween->Duration(), 0.1f);
}

TEST_F(TweenWorld, LoopsRestartYoyoAndEndless) {
    std::vector<float> restart, yoyo;
    int restartDone = 0;
    DOValue(0, 1, 0.1f, [&](float v) { restart.push_back(v); })
        ->SetEase(Ease::Linear)
        .SetLoops(2)
        .OnComplete([&] { ++restartDone; });
    DOValue(0, 1, 0.1f, [&](float v) { yoyo.push_back(v); })
        ->SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    app.StepFrames(9);  // 0.15 s: middle of the second play
    // Both are half way through their second play, one climbing and one falling, so they agree
    // here and the next two frames tell them apart.
    EXPECT_NEAR(restart.back(), 0.5f, 1e-3f);
    EXPECT_NEAR(yoyo.back(), 0.5f, 1e-3f);
    app.StepFrames(2);
    // 11 frames are 0.183 s, which puts restart near 0.83 and yoyo near 0.17.
    EXPECT_LT(restart.back(), 0.9f);  // restart climbs again
    EXPECT_LT(yoyo.back(), 0.5f);     // yoyo is coming back
    app.StepFrames(1);                // 0.2 s
    EXPECT_EQ(restart.back(), 1.f);
    EXPECT_EQ(yoyo.back(), 0.f);
    EXPECT_EQ(restartDone, 1);

    float pulse = 0;
    int killed = 0;
    auto endless = DOValue(1, 2, 0.5f, [&](float v) { pulse = v; })
                       ->SetLoops(-1, LoopType::Yoyo)
                       .OnKill([&] { ++killed; })
                       .shared_from_this();
    EXPECT_TRUE(std::isinf(endless->Duration()));
    // 10.25 s are 20.5 plays of 0.5 s, so the tween stops in mid-play and the value lies strictly
    // between the ends.
    app.Advance(10.25);
    EXPECT_TRUE(endless->IsPlaying());
    EXPECT_GT(pulse, 1.f);
    EXPECT_LT(pulse, 2.f);
    endless->Kill();
    // The kill callback runs within Kill itself, while the manager's count is read after one more
    // frame.
    EXPECT_EQ(killed, 1);
    app.StepFrames(1);
    EXPECT_EQ(TweenManager::For(app).activeCount(), 0u);
}

TEST_F(TweenWorld, KillAndCompleteSemantics) {
    std::vector<std::string> log;
    auto a = DOLocalMoveX(node, 100, 1)
                 ->OnComplete([&] { log.push_back("a complete"); })
                 .OnKill([&] { log.push_back("a kill"); })
                 .shared_from_this();
    app.StepFrames(6);
    const float midway = node.localPosition().x;
    a->Kill();  // stays where it is, no completion
    app.StepFrames(6);
    EXPECT_EQ(node.localPosition().x, midway);
    EXPECT_EQ(log, (std::vector<std::string>{"a kill"}));

    log.clear();
    auto b = DOLocalMoveX(node, 200, 1)
                 ->OnComplete(
                     [&] { log.push_back("b complete at " + std::to_string(int(node.localPosition().x))); })
                 .OnKill([&] { log.push_back("b kill"); })
                 .shared_from_this();
    b->Kill(true);  // even before it started: jumps to the end first
    // Completing comes before killing, and the position is already at the end value when the
    // completion callback reads it.
    EXPECT_EQ(log, (std::vector<std::string>{"b complete at 200", "b kill"}));
    b->Kill(true);  // a second kill does nothing
    EXPECT_EQ(log.size(), 2u);

    // Killing from inside OnComplete, and a zero-length tween completing on the next update.
    int zeroDone = 0;
    // Declared before it is assigned because the callback captures it by reference. That works
    // since even a zero-length tween completes on an update, when the assignment is done.
    TweenPtr zero;
    zero = DOLocalMoveY(node, 5, 0)
               ->OnComplete([&] {
                   ++zeroDone;
                   zero->Kill();
                   DOLocalMoveX(node, 0, 0.1f);  // a tween made inside a callback is safe too
               })
               .shared_from_this();
    EXPECT_EQ(zeroDone, 0);
    app.StepFrames(1);
    EXPECT_EQ(zeroDone, 1);
    EXPECT_EQ(node.localPosition().y, 5.f);
    // The one left is the 0.1 s move made inside the callback.
    EXPECT_EQ(TweenManager::For(app).activeCount(), 1u);
}

TEST_F(TweenWorld, KillTweensByTargetCountsAndCanComplete) {
    auto& image = *node.AddComponent<Image>();
    Node& other = app.CreateNode("other");
    DOLocalMove(node, {1, 1, 0}, 1);
    DOScale(node, 2.f, 1);
    DOFade(image, 0, 1);
    auto untouched = DOScale(other, 2.f, 1);
    // Returns how many tweens it killed; passing true jumps them to their end first, hence the
    // alpha of 0 below.
    EXPECT_EQ(KillTweens(image, true), 1);
    EXPECT_EQ(image.alpha(), 0.f);
    // The move and the scale on this node count, while the scale on the other node is left
    // running.
    EXPECT_EQ(KillTweens(node), 2);  // the image's tween is already gone
    EXPECT_EQ(KillTweens(node), 0);
    EXPECT_TRUE(untouched->IsActive());
}

TEST_F(TweenWorld, TweenDiesSilentlyWithItsNodeOrComponent) {
    Node& doomed = app.CreateNode("doomed");
    auto& image = *node.AddComponent<Image>();
    int callbacks = 0;
    auto move = DOLocalMove(doomed, {5, 5, 0}, 1)
                    ->OnComplete([&] { ++callbacks; })
                    .OnKill([&] { ++callbacks; })
                    .shared_from_this();
    auto fade = DOFade(image, 0, 1)->OnKill([&] { ++callbacks; }).shared_from_this();
    // A sequence holding a tween on the dying node keeps running the rest.
    Node& survivor = app.CreateNode("survivor");
    auto sequence = NewSequence(app);
    sequence->Join(DOLocalMoveX(doomed, 9, 0.5f))
        .Join(DOLocalMoveX(survivor, 9, 0.5f)->SetEase(Ease::Linear).shared_from_this());
    app.StepFrames(3);
    // Neither reference may be used once the next frame has run, so the checks go through the
    // shared pointers.
    doomed.Destroy();
    image.Destroy();
    app.StepFrames(1);  // both are freed at the end of this frame
    app.StepFrames(2);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(fade->IsActive());
    // Unlike Kill, losing the target runs neither the completion nor the kill callback, which
    // might otherwise touch freed objects.
    EXPECT_EQ(callbacks, 0);
    // The sequence has used 6 frames, 0.1 s of its 0.5 s, so this is enough to finish it.
    app.Advance(0.5);
    EXPECT_EQ(survivor.localPosition().x, 9.f);
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenWorld, BackwardsGotoAndRestartWithoutAutoKill) {
    auto& image = *node.AddComponent<Image>();
    image.SetAlpha(0);
    int rewound = 0, completed = 0;
    auto fade = DOFade(image, 1, 0.2f)
                    ->SetEase(Ease::Linear)
                    .SetAutoKill(false)
                    .OnComplete([&] { ++completed; })
                    .OnRewind([&] { ++rewound; })
                    .shared_from_this();
    app.Advance(0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(fade->IsActive());
    EXPECT_FALSE(fade->IsPlaying());
    fade->PlayBackwards();
    app.StepFrames(6);
    EXPECT_NEAR(image.alpha(), 0.5f, 1e-3f);
    app.StepFrames(6);
    EXPECT_EQ(image.alpha(), 0.f);
    // The rewind callback runs when backward play reaches the start.
    EXPECT_EQ(rewound, 1);
    fade->Goto(0.15f);
    // 0.15 s of 0.2 s is 0.75. The jump applies the value at once and leaves the tween paused.
    EXPECT_NEAR(image.alpha(), 0.75f, 1e-5f);
    EXPECT_FALSE(fade->IsPlaying());
    fade->Restart();
    // Restart also applies the start value at once, before any frame runs.
    EXPECT_EQ(image.alpha(), 0.f);
    app.Advance(0.2);
    EXPECT_EQ(image.alpha(), 1.f);
    EXPECT_EQ(completed, 2);
}
