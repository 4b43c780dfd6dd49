#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct SequenceWorld : ::testing::Test {
    App app{AppOptions{.seed = 7}};
    Node& node = app.CreateNode("wand");
    std::vector<std::string> log;
    std::function<void()> Mark(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(app.clock().frameCount())); };
    }
};

}  // namespace

TEST_F(SequenceWorld, AppendJoinInsertIntervalAndCallbacksInOrder) {
    Node& other = app.CreateNode("other");
    auto s = NewSequence(app);
    s->AppendCallback(Mark("begin"))
        .Append(DOLocalMoveX(node, 10, 0.1f)->OnComplete(Mark("move")).shared_from_this())
        .Join(DOLocalRotate(other, -10, 0.2f)->OnComplete(Mark("rotate")).shared_from_this())
        .AppendInterval(0.1f)
        .AppendCallback(Mark("after interval"))
        .Insert(0, DOScale(other, 2.f, 0.05f)->OnComplete(Mark("inserted")).shared_from_this())
        .InsertCallback(0.25f, Mark("at 0.25"))
        .PrependInterval(0.05f);
    s->OnComplete(Mark("sequence"));
    EXPECT_FLOAT_EQ(s->Duration(), 0.35f);
    app.Advance(0.5);
    // Frames at 60 Hz: the prepended 0.05 s moves everything, so "begin" lands on frame 3 and the
    // inserted scale (0.05 s to 0.1 s) ends before the move (0.05 s to 0.15 s).
    EXPECT_EQ(log, (std::vector<std::string>{"begin@3", "inserted@6", "move@9", "rotate@15", "at 0.25@18",
                                             "after interval@21", "sequence@21"}));
    EXPECT_EQ(node.localPosition().x, 10.f);
    EXPECT_EQ(other.localRotation(), -10.f);
    EXPECT_EQ(other.localScale().x, 2.f);
}

TEST_F(SequenceWorld, TenStepsNeverDrift) {
    auto s = NewSequence(app);
    for (int i = 1; i <= 10; ++i) s->Append(DOLocalMoveX(node, float(i * 10), 0.1f));
    int doneFrame = -1;
    s->OnComplete([&] { doneFrame = int(app.clock().frameCount()); });
    for (int frame = 1; frame <= 60; ++frame) {
        app.StepFrames(1);
        // Each step ends on its frame; the time it did not use is already in the next one.
        if (frame % 6 == 0) {
            EXPECT_NEAR(node.localPosition().x, float(frame / 6 * 10), 1e-4f) << "frame " << frame;
        }
    }
    EXPECT_EQ(doneFrame, 60);  // 10 x 0.1 s ends on the 60th frame, not later
    EXPECT_EQ(node.localPosition().x, 100.f);
}

TEST_F(SequenceWorld, NestedLoopedSequenceWithDelaysAndBackwards) {
    auto inner = NewSequence(app);
    inner->Append(DOLocalMoveX(node, 10, 0.1f)->SetEase(Ease::Linear).shared_from_this())
        .Append(DOLocalMoveX(node, 0, 0.1f)->SetEase(Ease::Linear).SetDelay(0.05f).shared_from_this())
        .AppendCallback(Mark("inner end"));
    auto outer = NewSequence(app);
    outer->Append(inner).SetLoops(2).SetAutoKill(false);
    EXPECT_FLOAT_EQ(outer->Duration(false), 0.25f);
    app.StepFrames(6);
    EXPECT_EQ(node.localPosition().x, 10.f);
    app.StepFrames(2);  // inside the child's delay: the value holds
    EXPECT_EQ(node.localPosition().x, 10.f);
    app.StepFrames(13);  // 0.35 s: second play, 0.1 s in
    EXPECT_NEAR(node.localPosition().x, 10.f, 1e-3f);
    app.StepFrames(9);
    EXPECT_EQ(log, (std::vector<std::string>{"inner end@15", "inner end@30"}));
    EXPECT_EQ(node.localPosition().x, 0.f);
    EXPECT_TRUE(outer->IsComplete());
    outer->Goto(0.35f);
    EXPECT_NEAR(node.localPosition().x, 10.f, 1e-3f);
    outer->PlayBackwards();
    app.Advance(0.4);
    EXPECT_EQ(outer->Elapsed(), 0.f);
    EXPECT_EQ(node.localPosition().x, 0.f);
    EXPECT_EQ(log.size(), 2u);  // timeline callbacks run forwards only
}

TEST_F(SequenceWorld, KillFromItsOwnCallbackAndChildrenLeaveTheManager) {
    auto s = NewSequence(app);
    SequencePtr self = s;
    s->Append(DOLocalMoveX(node, 10, 0.1f))
        .AppendCallback([&] {
            log.push_back("stop");
            self->Kill();
        })
        .Append(DOLocalMoveX(node, 99, 0.1f));
    app.StepFrames(1);
    EXPECT_EQ(TweenManager::For(app).activeCount(), 1u);  // only the sequence runs on its own
    app.Advance(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(node.localPosition().x, 10.f);
    EXPECT_EQ(TweenManager::For(app).activeCount(), 0u);
}
