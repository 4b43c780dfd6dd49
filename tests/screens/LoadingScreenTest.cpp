// The loading screen's bar fills as the loading goes: the fill shows the share the percentage text
// counts, frame by frame, and the drawn bar shows it too (the packaged template on the generated art).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ScreenComponents.h"

namespace {

// Loads the packaged loading screen under a canvas and steps it frame by frame, comparing two
// views of the same progress. The first test matches the fill amount with the percentage text
// until the screen hides itself; the second renders one frame at 50% and reads pixels along the
// bar. Both find their nodes by name, so renaming textLoading, Fill or Progress in the template
// breaks them.
constexpr float kFrame = 1.f / 60.f;

struct LoadingWorld : ::testing::Test {
    engine::App app;
    engine::Node* loading = nullptr;

    void SetUp() override {
        screens::ScreenComponents::Register();
        engine::Node& layer = app.CreateNode("Canvas");
        layer.AddComponent<engine::Canvas>();
        loading = app.Service<engine::PrefabLoader>().Instantiate("Prefabs/UILoading", &layer);
        ASSERT_NE(loading, nullptr);
    }

    // The number the percentage text shows, -1 when it shows none.
    int Percent() const {
        const engine::Node* node = loading->FindDeep("textLoading");
        const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        // The last character decides whether a percentage is shown at all; stoi then reads the
        // leading digits and stops at the sign, so "45%" gives 45.
        if (!text || text->text().empty() || text->text().back() != '%') return -1;
        return std::stoi(text->text());
    }
    engine::Image* Fill() const {
        engine::Node* node = loading->FindDeep("Fill");
        return node ? node->GetComponent<engine::Image>() : nullptr;
    }
};

TEST_F(LoadingWorld, TheFillFollowsThePercentageEveryFrameFromEmptyToNearlyFull) {
    engine::Image* fill = Fill();
    ASSERT_NE(fill, nullptr) << "the bar has no fill image";
    EXPECT_EQ(fill->type, engine::Image::Type::Filled);
    EXPECT_EQ(fill->fillMethod, engine::Image::FillMethod::Horizontal);
    EXPECT_EQ(fill->fillOrigin, 0) << "fills from the left";
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0) << "empty before loading starts";

    std::vector<int> seen;
    // The cap of 200 frames, about 3.3 seconds, ends the loop even if loading never does; the
    // check after it then reports that.
    for (int frame = 0; frame < 200 && loading->activeSelf(); ++frame) {
        app.StepFrames(1, kFrame);
        const int percent = Percent();
        if (percent < 0) continue;
        // Only changes are kept, so `seen` lists the distinct steps and not the number of frames.
        if (seen.empty() || seen.back() != percent) seen.push_back(percent);
        EXPECT_NEAR(fill->GetFillAmount(), percent / 100.f, 1e-4) << "at " << percent << "%";
    }
    EXPECT_FALSE(loading->activeSelf()) << "loading never finished";
    // At least 20 different values show that the bar grows gradually; a jump from 10 to 99 would
    // give two.
    ASSERT_GE(seen.size(), 20u);
    EXPECT_EQ(seen.front(), 10);
    EXPECT_EQ(seen.back(), 99);
    EXPECT_NEAR(fill->GetFillAmount(), 0.99f, 1e-4);
}

// Half way, the left half of the bar is the fill's gold and the right half is the empty track.
TEST_F(LoadingWorld, AtMidLoadTheBarIsDrawnHalfFull) {
    // The loop stops at the first value of 50 or more, so the next check also makes sure that 50
    // itself is shown and not skipped.
    for (int frame = 0; frame < 200 && Percent() < 50; ++frame) app.StepFrames(1, kFrame);
    ASSERT_EQ(Percent(), 50);

    // The target has the size of the app's screen, so the bar's points can be used as pixel
    // positions without scaling.
    engine::OffscreenTarget target(app.screen().width, app.screen().height);
    ASSERT_TRUE(target.ok());
    engine::Renderer renderer(target.renderer(), app);
    renderer.Render();

    const engine::Node* bar = loading->FindDeep("Progress");
    ASSERT_NE(bar, nullptr);
    const engine::Rect r = bar->rect();
    const engine::Vector2 left = bar->TransformPoint({r.xMin(), r.center().y});
    const engine::Vector2 right = bar->TransformPoint({r.xMax(), r.center().y});
    const int y = app.screen().height - int(left.y);  // the target is y-down
    // A range and not one exact colour, so shading in the art does not matter: strong red and
    // green with little blue.
    auto gold = [](SDL_Color c) { return c.r > 200 && c.g > 140 && c.b < 120; };
    // The samples stay at least a tenth of the bar away from its middle and its ends, so rounding
    // to whole pixels cannot move one across an edge.
    for (float share : {0.1f, 0.25f, 0.4f}) {
        const SDL_Color c = target.PixelAt(int(left.x + share * (right.x - left.x)), y);
        EXPECT_TRUE(gold(c)) << "filled part at " << share << ": " << int(c.r) << "," << int(c.g) << ","
                             << int(c.b);
    }
    for (float share : {0.6f, 0.75f, 0.9f}) {
        const SDL_Color c = target.PixelAt(int(left.x + share * (right.x - left.x)), y);
        EXPECT_FALSE(gold(c)) << "empty part at " << share << ": " << int(c.r) << "," << int(c.g) << ","
                              << int(c.b);
    }
}

}  // namespace
