// The win dialog's counting texts: truncated steps on the way, the exact target at the end, and the
// two ways of showing a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "screens/UIIncText.h"

namespace {

using screens::UIIncText;

// Each test gets a fresh app with one node that holds a text and the counter writing into it. The
// members depend on their order: the node comes from the app, and the text is already on the node
// when the counter is added. The text starts as "1234", so reading "0" afterwards shows that the
// counter replaced it.
struct CounterWorld : ::testing::Test {
    engine::App app;
    engine::Node& node = app.CreateNode("textScore");
    engine::Text* text = node.AddComponent<engine::Text>("1234");
    UIIncText* counter = node.AddComponent<UIIncText>();
};

TEST_F(CounterWorld, ShowsZeroWhenCreatedAndAfterAReset) {
    EXPECT_EQ(text->text(), "0");
    counter->targetValue = 500;
    counter->StartCount(0.6f);
    // Half of the 0.6 s duration, so the count is stopped midway, near 250 of 500, rather than
    // after it has ended by itself.
    app.Advance(0.3);
    EXPECT_NE(text->text(), "0");
    counter->ResetValue();
    EXPECT_EQ(text->text(), "0");
    EXPECT_FALSE(counter->IsCounting());
    app.Advance(1.0);
    EXPECT_EQ(text->text(), "0") << "a reset counter stays stopped";
}

TEST_F(CounterWorld, CountsUpInTruncatedStepsAndEndsOnTheExactTarget) {
    counter->targetValue = 1410;
    counter->StartCount(0.6f);
    std::vector<int> seen;
    for (int frame = 0; frame < 60; ++frame) {
        app.StepFrames(1);
        seen.push_back(counter->currentValue);
        // Checked on every frame, so the shown text may not lag behind the value.
        EXPECT_EQ(text->text(), std::to_string(counter->currentValue));
    }
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "never counts down";
    EXPECT_EQ(seen.back(), 1410);
    EXPECT_FALSE(counter->IsCounting());
    // Every value before the end is truncated below the target.
    int below = 0;
    for (int v : seen) below += v < 1410;
    EXPECT_GT(below, 20) << "it counted, rather than jumping to the target";
}

TEST_F(CounterWorld, StepsAreTheShareOfTheDurationTruncated) {
    counter->targetValue = 7;
    counter->StartCount(1.f);
    // Ticks are called directly, without the app's clock, so the elapsed time is exact: 0.5, then
    // 0.99, then past the end.
    counter->Tick(0.5f);
    EXPECT_EQ(counter->currentValue, 3) << "3.5 truncated";
    counter->Tick(0.49f);
    EXPECT_EQ(counter->currentValue, 6) << "6.93 truncated";
    // Unclamped, the ticker would reach 1.49 and the value 7 * 1.49, truncated to 10; clamping it
    // to 1 gives exactly 7.
    counter->Tick(0.5f);
    EXPECT_EQ(counter->currentValue, 7);
    EXPECT_FLOAT_EQ(counter->ticker, 1.f) << "the ticker is clamped to the duration";
}

TEST_F(CounterWorld, FormatsNumbersAndMinutesAndSeconds) {
    struct Case {
        UIIncText::Types type;
        int value;
        const char* shown;
    };
    // Minutes are not carried into hours and may take three digits, as 6000 / 60 = 100 shows; a
    // negative time is shown as zero.
    for (const Case& c :
         {Case{UIIncText::Types::numeric, 0, "0"}, Case{UIIncText::Types::numeric, 3530, "3530"},
          Case{UIIncText::Types::time, 0, "00:00"}, Case{UIIncText::Types::time, 95, "01:35"},
          Case{UIIncText::Types::time, 3599, "59:59"}, Case{UIIncText::Types::time, 6000, "100:00"},
          Case{UIIncText::Types::time, -5, "00:00"}}) {
        counter->textType = c.type;
        EXPECT_EQ(counter->Format(c.value), c.shown) << c.value;
    }
}

TEST_F(CounterWorld, AZeroScoreAndAZeroTimeEndOnZero) {
    for (UIIncText::Types type : {UIIncText::Types::numeric, UIIncText::Types::time}) {
        // On the second pass the text still reads "0" from the first, so "00:00" appears only if
        // the text is rewritten although the value stays 0.
        counter->textType = type;
        counter->targetValue = 0;
        counter->StartCount(0.6f);
        app.Advance(1.0);
        EXPECT_EQ(text->text(), type == UIIncText::Types::time ? "00:00" : "0");
    }
}

}  // namespace

namespace {

TEST_F(CounterWorld, ASlowCountKeepsAWindowAsleepOnAStillScreenStepping) {
    // Three steps over 2 s: the text stays the same for many fixed steps in a row, which change
    // nothing on screen; the count still needs each of them, and says so until it ends.
    counter->targetValue = 3;
    counter->StartCount(2.f);
    app.StepFrames(3);
    // Thirty frames are half a second, a quarter of the duration: 3 * 0.25 = 0.75 of a step, which
    // truncates to no change.
    for (int frame = 0; frame < 30; ++frame) {
        app.Step(1.f / 60);
        ASSERT_LE(app.IdleFor(), engine::Clock::kFixedDeltaTime + 1e-6) << "frame " << frame;
    }
    // Longer than what remains of the count, so it ends here.
    app.Advance(2.0);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(text->text(), "3");
    app.Step(1.f / 60);
    app.Step(1.f / 60);
    EXPECT_GT(app.IdleFor(), 1.0) << "once counted, nothing more is due";
}

}  // namespace
