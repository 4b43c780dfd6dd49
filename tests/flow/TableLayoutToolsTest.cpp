/*
 * Checks the arithmetic that fits the card table to a screen, plus helpers for time text, enum
 * parsing, shuffling and orientation. Tests that depend on the screen first build an engine::App
 * with ScreenOf, then ask static classes such as ShareData and TableSize, which take no app
 * argument; the app must therefore exist before they are called. Changing app.screen() afterwards
 * imitates a turn or resize. Timed behaviour is driven by stepping the app, so the orientation
 * tests need no real waiting.
 */
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/input/EventSystem.h"
#include "flow/DeviceOrientationChange.h"
#include "flow/RectTools.h"
#include "flow/ScreenOrientationTools.h"
#include "flow/TableSize.h"
#include "flow/TableTools.h"
#include "platform/core/LogLines.h"
#include "table/ShareData.h"

namespace flow {
namespace {

using table::ShareData;

// The fixed seed keeps runs repeatable. Only the density test passes its own dpi; the others rely
// on the default.
engine::AppOptions ScreenOf(int width, int height, float dpi = 320) {
    engine::AppOptions options;
    options.screen.width = width;
    options.screen.height = height;
    options.screen.dpi = dpi;
    options.seed = 3;
    return options;
}

TEST(ReferenceResolutionTest, StretchesTheDesignAlongTheLongerProportion) {
    struct Case {
        int width, height, refWidth, refHeight;
    };
    // The design is 720x1280 and one side grows to match the screen's proportion. 1080x2340 is
    // taller than the design, so the width stays 720 and the height becomes 720 * 2340 / 1080 =
    // 1560. 1536x2048 is squatter, so the height stays 1280 and the width becomes 1280 * 1536 /
    // 2048 = 960.
    const Case cases[] = {
        {1080, 1920, 720, 1280},
        {1080, 2340, 720, 1560},
        {1536, 2048, 960, 1280},
        {2340, 1080, 720, 1560},  // a landscape start is measured in the portrait frame
    };
    for (const Case& c : cases) {
        engine::App app(ScreenOf(c.width, c.height));
        EXPECT_EQ(ShareData::GetReferenceScreenWidth(), c.refWidth) << c.width << "x" << c.height;
        EXPECT_EQ(ShareData::GetReferenceScreenHeight(), c.refHeight) << c.width << "x" << c.height;
        EXPECT_EQ(TableSize::GetMaxReferenceScreenSzie(), std::max(c.refWidth, c.refHeight));
    }
}

TEST(ReferenceResolutionTest, IsComputedOnceAndKeptAfterTheScreenTurns) {
    engine::App app(ScreenOf(1080, 2340));
    // Reading the height here pins the value measured at 1080x2340 before the screen is changed.
    EXPECT_EQ(ShareData::GetReferenceScreenHeight(), 1560);
    app.screen().width = 2048;
    app.screen().height = 1536;
    // The live size does follow the change, given as the shorter side of 2048x1536, while the
    // reference size below stays as first measured.
    EXPECT_EQ(TableSize::ScreenWidth(), 1536);
    EXPECT_EQ(ShareData::GetReferenceScreenWidth(), 720);
    EXPECT_EQ(ShareData::GetReferenceScreenHeight(), 1560);
}

TEST(ReferenceResolutionTest, IsMeasuredAgainWhenTheScreenChangesShape) {
    struct Case {
        int width, height, refWidth, refHeight;
    };
    // From a tall phone: a turn measures the same; a tablet, a split screen and a 4:3 window do not.
    const Case cases[] = {
        {2340, 1080, 720, 1560},
        {1536, 2048, 960, 1280},
        {1080, 1200, 1152, 1280},
        {1024, 768, 960, 1280},
    };
    // A new app per case makes each one start from the tall phone's 720x1560, not from the
    // previous case's result. For 1080x1200 the width becomes 1280 * 1080 / 1200 = 1152.
    for (const Case& c : cases) {
        engine::App app(ScreenOf(1080, 2340));
        EXPECT_EQ(ShareData::GetReferenceScreenHeight(), 1560);
        app.screen().width = c.width;
        app.screen().height = c.height;
        // Without this call the old size would be kept, as the test before this one shows.
        ShareData::RefreshReferenceScreenSize();
        EXPECT_EQ(ShareData::GetReferenceScreenWidth(), c.refWidth) << c.width << "x" << c.height;
        EXPECT_EQ(ShareData::GetReferenceScreenHeight(), c.refHeight) << c.width << "x" << c.height;
    }
}

TEST(TableSizeTest, InsetsComeOffThePortraitFrameByOrientation) {
    engine::App app(ScreenOf(1080, 2340));
    TableSize::SetGameTableSize(MyOrientation::Portrait, {});
    // Passing true asks for the landscape view, so the two sides of the 720x1560 portrait frame
    // trade places.
    EXPECT_EQ(ShareData::GetGameTableWidth(true), 1560);
    EXPECT_EQ(ShareData::GetGameTableWidth(false), 720);
    EXPECT_EQ(ShareData::GetGameTableHeight(true), 720);

    // The insets act as two pairs, 10 + 20 = 30 and 30 + 40 = 70. Portrait takes 30 off the width
    // and 70 off the height; landscape takes them the other way round, though both start from the
    // same portrait frame.
    TableSize::SetGameTableSize(MyOrientation::Portrait, {10, 20, 30, 40});
    EXPECT_EQ(ShareData::Layout().gameTableWidth, 720 - 30);
    EXPECT_EQ(ShareData::Layout().gameTableHeight, 1560 - 70);

    TableSize::SetGameTableSize(MyOrientation::Landscape, {10, 20, 30, 40});
    EXPECT_EQ(ShareData::Layout().gameTableWidth, 720 - 70);
    EXPECT_EQ(ShareData::Layout().gameTableHeight, 1560 - 30);

    // Auto leaves the landscape result standing: insets of 100 would have given a width of 520,
    // not 650.
    TableSize::SetGameTableSize(MyOrientation::Auto, {100, 100, 100, 100});
    EXPECT_EQ(ShareData::Layout().gameTableWidth, 720 - 70);
}

TEST(TableToolsTest, TimeString) {
    // The hours field appears from 3600 seconds on. It does not wrap at a day and may grow past
    // two digits: 360000 / 3600 = 100.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00"},       {59, "00:59"},      {3599, "59:59"},
        {3600, "01:00:00"}, {3601, "01:00:01"}, {360000, "100:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TableTools::TimeString(seconds), text) << seconds;
}

TEST(TableToolsTest, DragThresholdIsATenthOfTheDensityRoundedUp) {
    // 401 tells rounding up apart from the alternatives: a tenth is 40.1, which truncation or
    // rounding to nearest would make 40.
    engine::App app(ScreenOf(1080, 1920, 401));
    testing_support::LogLines log;
    TableTools::SetDragThresholdAndFrameRate(60);
    EXPECT_EQ(app.Service<engine::EventSystem>().dragThreshold, 41);
    EXPECT_EQ(TableTools::TargetFrameRate(), 60);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "pi: 401 ,threshold : 41"));
}

TEST(TableToolsTest, ParseEnumIgnoresCase) {
    static constexpr std::array<std::pair<std::string_view, MyOrientation>, 2> names{
        {{"Portrait", MyOrientation::Portrait}, {"Landscape", MyOrientation::Landscape}}};
    EXPECT_EQ(TableTools::ParseEnum("lAnDsCaPe", names), MyOrientation::Landscape);
    // A prefix is not enough; the whole name must match, otherwise the result is empty.
    EXPECT_FALSE(TableTools::ParseEnum("Landscap", names));
}

// Draws taken by a shuffle, read off a second generator with the same seed.
int DrawsTaken(engine::RandomSource& used, std::uint64_t seed, int maxDraws) {
    engine::RandomSource replay(seed);
    // The next value of the used generator serves as a fingerprint of its state. Taking it
    // advances that generator, so it is read once, before the loop.
    const std::uint64_t next = used.NextSeed();
    for (int draws = 0; draws <= maxDraws; ++draws) {
        // The probe is a copy because NextSeed would otherwise move replay too. After a single
        // draw, the probe misses at draws = 0, replay steps once, and the probe matches at draws =
        // 1.
        engine::RandomSource probe = replay;
        if (probe.NextSeed() == next) return draws;
        (void)replay.Range(0, 1 << 20);
    }
    // No match within maxDraws; -1 cannot equal an expected count, so the caller's check fails.
    return -1;
}

TEST(TableToolsTest, ShuffleDrawsOncePerPlaceAndRetriesAlikeNeighboursUpToTenTimes) {
    auto never = [](int, int) { return false; };
    auto always = [](int, int) { return true; };
    struct Case {
        int n;
        bool alike;
        bool trueRandom;
        int draws;
    };
    // A deck of n has n - 1 places to fill. With 52 cards and neighbours that are alike at each
    // try, that is 1 + 10 * 50 = 501 draws, which is why the search limit below is 600.
    const Case cases[] = {
        {2, false, false, 1},            // only the first swap
        {2, true, false, 1},             // the first swap never retries
        {52, false, false, 51},          // positions 51..1
        {52, true, false, 1 + 10 * 50},  // every later place takes all ten draws
        {52, true, true, 51},            // plain draws
    };
    for (const Case& c : cases) {
        std::vector<int> deck(static_cast<std::size_t>(c.n));
        std::iota(deck.begin(), deck.end(), 0);
        engine::RandomSource random(99);
        if (c.alike)
            TableTools::Randomize(deck, random, c.trueRandom, always);
        else
            TableTools::Randomize(deck, random, c.trueRandom, never);
        // Range draws of mt19937_64 in [0, k) take one engine step each for small k.
        EXPECT_EQ(DrawsTaken(random, 99, 600), c.draws) << c.n << " alike " << c.alike;
        // Sorting must give back 0..n-1, which proves the shuffle neither lost nor doubled a card.
        std::vector<int> sorted = deck;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
}

TEST(ScreenOrientationToolsTest, Conversions) {
    using SO = ScreenOrientation;
    using DO = DeviceOrientation;
    EXPECT_EQ(ScreenOrientationTools::ScreenOrientationToMyOrientation(SO::LandscapeLeft),
              MyOrientation::Landscape);
    EXPECT_EQ(ScreenOrientationTools::ScreenOrientationToMyOrientation(SO::LandscapeRight),
              MyOrientation::Landscape);
    EXPECT_EQ(ScreenOrientationTools::ScreenOrientationToMyOrientation(SO::PortraitUpsideDown),
              MyOrientation::Portrait);
    // Unknown falls back to Portrait, which is also why Portrait and Unknown count as the same
    // layout below.
    EXPECT_EQ(ScreenOrientationTools::ScreenOrientationToMyOrientation(SO::Unknown), MyOrientation::Portrait);
    EXPECT_TRUE(ScreenOrientationTools::IsSameLayout(SO::LandscapeLeft, SO::LandscapeRight));
    EXPECT_TRUE(ScreenOrientationTools::IsSameLayout(SO::Portrait, SO::Unknown));
    EXPECT_FALSE(ScreenOrientationTools::IsSameLayout(SO::Portrait, SO::LandscapeRight));
    EXPECT_EQ(ScreenOrientationTools::DeviceOrientationToScreenOrientation(DO::LandscapeRight),
              SO::LandscapeRight);
    EXPECT_EQ(ScreenOrientationTools::DeviceOrientationToScreenOrientation(DO::FaceUp), SO::Unknown);
    EXPECT_EQ(ScreenOrientationTools::DeviceOrientationToScreenOrientation(DO::FaceDown), SO::Unknown);
}

class DeviceOrientationChangeTest : public ::testing::Test {
  protected:
    // The callbacks capture this, so a test turns the device just by assigning the device field.
    // The single frame at the end lets the component run once at 720x1280 in portrait before a
    // test changes anything.
    DeviceOrientationChangeTest() {
        watch = app.CreateNode("Orientation").AddComponent<DeviceOrientationChange>();
        watch->readDeviceOrientation = [this] { return device; };
        watch->OnResolutionChange.push_back([this] { ++resolutionChanges; });
        watch->OnOrientationChange.push_back([this] { ++orientationChanges; });
        app.StepFrames(1);
    }

    engine::App app{ScreenOf(720, 1280)};
    DeviceOrientationChange* watch = nullptr;
    DeviceOrientation device = DeviceOrientation::Portrait;
    int resolutionChanges = 0;
    int orientationChanges = 0;
};

TEST_F(DeviceOrientationChangeTest, AResizeIsSeenWithinOneCheck) {
    app.screen().width = 1280;
    app.screen().height = 720;
    app.Advance(0.2);
    EXPECT_EQ(resolutionChanges, 1);
    // A further second with no new change must not raise the event again.
    app.Advance(1);
    EXPECT_EQ(resolutionChanges, 1);
}

TEST_F(DeviceOrientationChangeTest, FlatPositionsDoNotCountAsTurns) {
    device = DeviceOrientation::FaceUp;
    app.Advance(0.5);
    EXPECT_EQ(orientationChanges, 0);
    device = DeviceOrientation::LandscapeLeft;
    app.Advance(0.2);
    EXPECT_EQ(orientationChanges, 1);
    // Lying flat must not replace the last real orientation. If FaceDown were remembered, the
    // return to LandscapeLeft would count as a second turn.
    device = DeviceOrientation::FaceDown;
    app.Advance(0.5);
    device = DeviceOrientation::LandscapeLeft;
    app.Advance(0.5);
    EXPECT_EQ(orientationChanges, 1);
}

// Both changes are made together, so one run shows that the lock holds back only the resize event.
TEST_F(DeviceOrientationChangeTest, ALockedWatchIgnoresResizesButNotTurns) {
    watch->lockOrientation = true;
    app.screen().width = 1000;
    device = DeviceOrientation::LandscapeRight;
    app.Advance(0.5);
    EXPECT_EQ(resolutionChanges, 0);
    EXPECT_EQ(orientationChanges, 1);
}

TEST(RectToolsTest, ScreenRectGoesFromTheBottomLeftToTheTopRightCorner) {
    engine::App app(ScreenOf(720, 1280));
    engine::Node& table = app.CreateNode("GameTable");
    table.SetTag("GameTable");
    table.SetSize({200, 100});
    table.SetPivot({0.5f, 0.5f});
    table.SetPosition({400, 300, 0});
    table.SetLocalScale({2, 2, 1});
    // The scaled size is 400x200 and the pivot is its centre, so the corner lies at 400 - 200 =
    // 200 and 300 - 100 = 200. The far corner is (600, 400), which puts 599 inside and 601
    // outside.
    const engine::Rect rect = RectTools::RectToScreenSpace(table);
    EXPECT_EQ(rect, (engine::Rect{200, 200, 400, 200}));
    EXPECT_TRUE(RectTools::RectangleContainsScreenPoint(table, {599, 399}));
    EXPECT_FALSE(RectTools::RectangleContainsScreenPoint(table, {601, 300}));
    // Local points are measured from the pivot with the scale divided out: (500 - 400) / 2 = 50
    // and (350 - 300) / 2 = 25.
    const auto local = RectTools::ScreenPointToLocalPointInGameTable({500, 350});
    ASSERT_TRUE(local);
    EXPECT_FLOAT_EQ(local->x, 50);
    EXPECT_FLOAT_EQ(local->y, 25);
}

}  // namespace
}  // namespace flow
