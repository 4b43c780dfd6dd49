/*
 * Checks how a root canvas is fitted to the screen: the scale worked out from screen size,
 * reference size and match, and the node rects that follow from it. ScaleFor is tried on bare
 * numbers first, then Canvas and CanvasScaler are put on a node of an App whose screen ScreenOf
 * sets. Local sizes are in reference units, world rects in screen pixels, so the expected values
 * multiply or divide by the scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/App.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

AppOptions ScreenOf(int w, int h) {
    AppOptions o;
    o.screen = {w, h, 320, {}};
    return o;
}

TEST(CanvasScaler, BlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // The scale is (w/720)^(1-match) * (h/1280)^match. For 2560 x 1440 the two ratios are 3.5556
    // and 1.125; at match 0.5 that gives sqrt(3.5556 * 1.125) = 2, while a plain average would
    // give 2.34.
    const std::vector<Case> cases = {
        {{1080, 1920}, 0, 1.5f},       {{1080, 1920}, 1, 1.5f},       // same aspect: any match
        {{1440, 2560}, 0, 2.f},        {{1440, 2560}, 1, 2.f},        //
        {{2560, 1440}, 0, 3.5555556f}, {{2560, 1440}, 1, 1.125f},     // landscape on a portrait reference
        {{2560, 1440}, 0.5f, 2.f},                                    // the geometric mean, not 2.34
        {{1080, 2340}, 0, 1.5f},       {{1080, 2340}, 1, 1.828125f},  // taller than 9:16
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::ScaleFor(c.screen, {720, 1280}, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(CanvasScaler, DegenerateSizesKeepScaleOne) {
    // A zero screen side has no logarithm and a zero reference cannot be divided by, so both must
    // fall back to 1.
    EXPECT_EQ(CanvasScaler::ScaleFor({0, 1280}, {720, 1280}, 0), 1.f);
    EXPECT_EQ(CanvasScaler::ScaleFor({720, 1280}, {0, 0}, 1), 1.f);
}

TEST(Canvas, RootCanvasCoversTheScreenInReferenceUnits) {
    App app(ScreenOf(2560, 1440));
    Node& layer = app.CreateNode("Canvas");
    layer.AddComponent<Canvas>();
    auto* scaler = layer.AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(1);

    // Read without a Step in between: the size must already reflect the match set just above.
    // Matching height gives 1440 / 1280 = 1.125.
    EXPECT_NEAR(layer.size().x, 2560 / 1.125f, 1e-3f);
    EXPECT_NEAR(layer.size().y, 1280, 1e-3f);
    const Rect world = layer.WorldRect();
    EXPECT_NEAR(world.x, 0, 1e-3f);
    EXPECT_NEAR(world.y, 0, 1e-3f);
    EXPECT_NEAR(world.width, 2560, 1e-2f);
    EXPECT_NEAR(world.height, 1440, 1e-2f);

    // A corner-anchored child lands on the screen's corner.
    Node& corner = layer.CreateChild("corner");
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetSizeDelta({100, 100});
    const Rect r = corner.WorldRect();
    EXPECT_NEAR(r.xMax(), 2560, 1e-2f);
    EXPECT_NEAR(r.yMax(), 1440, 1e-2f);
    // 100 units * 1.125.
    EXPECT_NEAR(r.width, 112.5f, 1e-3f);
}

TEST(Canvas, RectConversionsThroughAScaledCanvas) {
    App app(ScreenOf(1080, 1920));
    Node& layer = app.CreateNode("Canvas");
    layer.AddComponent<Canvas>();
    layer.AddComponent<CanvasScaler>();  // 720 x 1280, match width: scale 1.5
    Node& card = layer.CreateChild("card");
    card.SetSizeDelta({90, 130});
    card.SetAnchoredPosition({100, 0});

    const Rect r = card.WorldRect();
    // The anchored offset is scaled along with the size: the centre is 540 + 100 * 1.5 = 690 and
    // half the width is 45 * 1.5 = 67.5.
    EXPECT_NEAR(r.x, 540 + 150 - 67.5f, 1e-3f);
    EXPECT_NEAR(r.y, 960 - 97.5f, 1e-3f);
    EXPECT_NEAR(r.width, 135, 1e-3f);
    EXPECT_NEAR(r.height, 195, 1e-3f);

    Vector2 local;
    // The way back divides by the scale: (540 - 690) / 1.5 = -100, measured from the card's
    // centre.
    ASSERT_TRUE(card.ScreenPointToLocalPoint({540, 960}, local));
    EXPECT_NEAR(local.x, -100, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_TRUE(card.ContainsScreenPoint({690 + 67, 960}));
    EXPECT_FALSE(card.ContainsScreenPoint({690 + 68, 960}));
}

TEST(Canvas, FollowsTheScreenWhenItTurns) {
    App app(ScreenOf(1080, 1920));
    Node& layer = app.CreateNode("Canvas");
    layer.AddComponent<Canvas>();
    layer.AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
    app.Step(1.f / 60);
    // Changes the screen of a running app; the next Step has to refit the canvas, from 1920 / 1280
    // = 1.5 down to 1080 / 1280 = 0.84375.
    app.screen() = {1920, 1080, 320, {}};
    app.Step(1.f / 60);
    EXPECT_NEAR(layer.localScale().x, 1080 / 1280.f, 1e-5f);
    EXPECT_NEAR(layer.size().x, 1920 / (1080 / 1280.f), 1e-2f);
    EXPECT_NEAR(layer.position().x, 960, 1e-3f);
    EXPECT_NEAR(layer.position().y, 540, 1e-3f);
}

TEST(Canvas, NestedCanvasIsLeftToItsParent) {
    App app(ScreenOf(1080, 1920));
    Node& layer = app.CreateNode("Canvas");
    layer.AddComponent<Canvas>();
    Node& inner = layer.CreateChild("inner");
    inner.SetSizeDelta({50, 60});
    auto* nested = inner.AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    app.Step(1.f / 60);
    // Only a root canvas takes the screen's size; a nested one fitted the same way would lose its
    // 50 x 60 here.
    EXPECT_EQ(inner.sizeDelta(), (Vector2{50, 60}));
}

}  // namespace
