// The daily calendar and the win dialog's gift rules in the game's own scene (the screen router, the
// loading screen and the game screen on a fresh install, 15 January 2027), stepped by hand.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "data/DataGameDaily.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/input/EventSystem.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/DatabaseReader.h"
#include "flow/GameLogic.h"
#include "screens/AdSdkRequests.h"
#include "screens/ScreenComponents.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/UIPokerDown.h"
#include "screens/dialogs/UIDailyItem.h"
#include "screens/dialogs/UITipDaily.h"
#include "screens/dialogs/UITipWin.h"

namespace {

using screens::UIDailyItem;
using screens::UITipDaily;
using screens::UITipWin;

// Steps the whole game scene from a fixed date and seed, so the months, weekdays and cells a test
// expects never shift. LoadGame brings the scene to the end of loading, where the router already
// holds a hidden calendar; the fixture keeps that one calendar for the length of a test. A test
// edits the daily save first, then shows or pages the calendar, steps a few frames and reads the
// nodes. The banner, layout and pulse tests load their own app the same way, because they need
// another screen size or finer frames.
engine::AppOptions FreshInstall(int width = 720, int height = 1280) {
    engine::AppOptions options;
    options.now = engine::DateTime{2027, 1, 15, 10, 0, 0};
    options.seed = 7;
    options.screen.width = width;
    options.screen.height = height;
    return options;
}

// The game's scene in `app`, loaded to its end: the screen router, or none.
screens::UIControl* LoadGame(engine::App& app) {
    // The order matters: the component types and the database are in place before the prefab
    // builds the scene that relies on them.
    screens::ScreenComponents::Register();
    flow::DatabaseReader::Create(
        app, app.Service<engine::Resources>().assetsRoot() / flow::DatabaseReader::kPackagedFile);
    if (!app.Service<engine::PrefabLoader>().Instantiate("Prefabs/UIControl")) return nullptr;
    // Three seconds carry the scene past the loading screen. The calendar is made only when
    // loading ends, so a wait that stopped earlier would leave the router without one.
    app.Advance(3);
    return screens::UIControl::gUIControl();
}

// The router and the calendar are plain pointers into the scene that app owns, so they are good
// only while app lives and the scene keeps those nodes.
struct CalendarWorld : ::testing::Test {
    engine::App app{FreshInstall()};
    screens::UIControl* router = nullptr;
    UITipDaily* calendar = nullptr;

    void SetUp() override {
        router = LoadGame(app);
        ASSERT_NE(router, nullptr);
        // The router holds the dialog under a more general type. The cast gives null both for a
        // missing dialog and for one of another type, so the check below covers the two cases.
        calendar = dynamic_cast<UITipDaily*>(router->uiTipDaily.Get());
        ASSERT_NE(calendar, nullptr) << "the calendar is made when loading ends";
        EXPECT_FALSE(calendar->node().activeSelf()) << "and kept hidden";
    }

    data::DataGameDaily& daily() { return *data::DataGameDaily::Instance(); }
    // An after-show step can run a frame later than the show itself, so a few frames pass before a
    // test reads cells, medals or the mask.
    void Show() {
        router->ShowTipDaily(false);
        app.StepFrames(3);
    }
    // The day number each cell shows, 0 for an empty one.
    int DayIn(int cell) {
        // The index is checked by at(), so a wrong cell number throws instead of reading past the
        // list. A missing cell counts as an empty one.
        const UIDailyItem* item = calendar->dailyItemList.at(std::size_t(cell)).Get();
        return item && !item->IsEmpty() ? item->Day() : 0;
    }
    engine::Vector2 CellSize() {
        return calendar->parentOfDay.Get()->GetComponent<engine::GridLayoutGroup>()->cellSize;
    }
    std::string MedalSprite() { return calendar->imgMedal.Get()->sprite(); }
    bool MaskShown() { return calendar->mMask.Get()->activeSelf(); }
    bool PlayInteractable() {
        return calendar->mPlayButton.Get()->GetComponent<engine::Button>()->interactable;
    }
    // Marks days 1 to `days` of one month as finished; day d + 1 lives at index d. Month 0 is
    // November 2026, 1 is December and 2 is January 2027. It writes straight into the save, so the
    // calendar has to be shown or paged afterwards to reflect it.
    void Finish(int monthIndex, int days) {
        auto& month = daily().dataGameDailySave.monthList.at(std::size_t(monthIndex));
        for (int d = 0; d < days; ++d)
            month.dayList.at(std::size_t(d)).dayState = data::Define::DayState::isFinish;
    }
};

TEST_F(CalendarWorld, TheGridPlacesDayOneOnItsWeekdayAndSixWeekMonthsGetShorterCells) {
    Show();
    // Six rows of seven cells exist whatever the month needs; unused ones are empty.
    ASSERT_EQ(calendar->dailyItemList.size(), 42u);
    // January 2027 begins on a Friday and runs into a sixth week.
    EXPECT_EQ(DayIn(4), 0);
    // Columns run from Sunday to Saturday, so Friday is column 5 and day n sits in cell 5 + n - 1.
    // Day 31 lands in cell 35, the first cell of the sixth row.
    EXPECT_EQ(DayIn(5), 1);
    EXPECT_EQ(DayIn(35), 31);
    EXPECT_EQ(DayIn(36), 0);
    // Spacing aside, six rows of 50 are as tall as five rows of 60, 300 in both cases, so the
    // longer month fits in the same room.
    EXPECT_EQ(CellSize(), (engine::Vector2{70, 50}));
    // November 2026 begins on a Sunday, in the first cell; five weeks.
    calendar->BtnPreview();
    // The calendar opened on January, index 2, so two steps back reach index 0.
    calendar->BtnPreview();
    app.StepFrames(2);
    EXPECT_EQ(calendar->currentMonthIndex, 0);
    EXPECT_EQ(DayIn(0), 1);
    // With day 1 in cell 0, day 30 is in cell 29, still in the fifth row (cells 28 to 34), so the
    // taller cells are kept.
    EXPECT_EQ(DayIn(29), 30);
    EXPECT_EQ(DayIn(30), 0);
    EXPECT_EQ(CellSize(), (engine::Vector2{70, 60}));
}

// The latest possible start for a long month: day 1 in column 6 puts day 31 in cell 6 + 30 = 36,
// the furthest cell a month can reach.
TEST_F(CalendarWorld, AThirtyOneDayMonthStartingInTheLastColumnSpansSixRows) {
    // January 2028 starts on a Saturday.
    daily().dataGameDailySave.monthList.front() = data::DataMonthState::Create(2028, 1);
    Show();
    // Paging goes by position in the list and not by date, so the replaced first entry is reached
    // with the same two steps back.
    calendar->BtnPreview();
    calendar->BtnPreview();
    app.StepFrames(2);
    EXPECT_EQ(DayIn(6), 1);
    EXPECT_EQ(DayIn(36), 31);
    EXPECT_EQ(CellSize(), (engine::Vector2{70, 50}));
}

// The tier changes at 10 finished days, at 20 and at the full month. Each case sits on a threshold
// or one day below it: 9 still shows the plain medal, 10 the first tier, 29 the second and 30 of
// 30 the third.
TEST_F(CalendarWorld, TheMedalTierFollowsTheFinishedDaysOfTheMonth) {
    struct Case {
        int finished;
        const char* sprite;
    };
    // November 2026: 30 days.
    for (const Case& c :
         {Case{0, "icon_medals_small"}, Case{9, "icon_medals_small"}, Case{10, "icon_medals_1_small"},
          Case{19, "icon_medals_1_small"}, Case{20, "icon_medals_2_small"}, Case{29, "icon_medals_2_small"},
          Case{30, "icon_medals_3_small"}}) {
        SCOPED_TRACE(c.finished);
        // All cases share one save, so each starts with every day unlocked and none finished; the
        // result then does not depend on the order of the cases.
        for (auto& day : daily().dataGameDailySave.monthList.front().dayList)
            day.dayState = data::Define::DayState::unLock;
        Finish(0, c.finished);
        // The previous case left the calendar on month 0, where a step back does nothing. Starting
        // from month 1 makes BtnPreview really change the month and redraw medal, count and bar.
        calendar->currentMonthIndex = 1;
        Show();
        calendar->BtnPreview();
        app.StepFrames(2);
        ASSERT_EQ(calendar->currentMonthIndex, 0);
        EXPECT_EQ(MedalSprite(), c.sprite);
        EXPECT_EQ(calendar->textOneMonthCount.Get()->text(), std::to_string(c.finished));
        // The bar shows finished days over the days of the month: 9 of 30 fills 0.3 of it.
        EXPECT_FLOAT_EQ(calendar->imgBar.Get()->GetFillAmount(), float(c.finished) / 30.f);
    }
    // Here 20 meets both the second threshold and the full month, and the full month wins. The
    // returned piece goes into the middle of the sprite name, as in icon_medals_3_small.
    EXPECT_EQ(UITipDaily::MedalTier(20, 20), "3_") << "all days of a short month";
}

TEST_F(CalendarWorld, PagingBeyondTheFirstOrLastMonthChangesNothing) {
    Show();
    // The calendar opens on the newest month, so this index is also the upper limit that BtnNext
    // must respect.
    const int last = calendar->currentMonthIndex;
    calendar->BtnNext();
    app.StepFrames(2);
    EXPECT_EQ(calendar->currentMonthIndex, last);
    EXPECT_EQ(calendar->textMonth.Get()->text(), "January");
    calendar->BtnPreview();
    app.StepFrames(2);
    calendar->BtnPreview();
    app.StepFrames(2);
    // Two steps back from index 2 reach November; this third one would ask for index -1 and has to
    // leave the month as it is.
    calendar->BtnPreview();
    app.StepFrames(2);
    EXPECT_EQ(calendar->currentMonthIndex, 0);
    EXPECT_EQ(calendar->textMonth.Get()->text(), "November");
    // At the first month only the way forward is offered.
    EXPECT_FALSE(calendar->mButtonPreview.Get()->activeSelf());
    EXPECT_TRUE(calendar->mButtonNext.Get()->activeSelf());
}

TEST_F(CalendarWorld, AfterPagingThePlayButtonWaitsForASelectableDay) {
    // Every day of December finished: the month names its finished count (31), a day to select.
    Finish(1, 31);
    Show();
    ASSERT_TRUE(PlayInteractable());
    // No frame is stepped before the checks: paging refreshes the cells and selects the day within
    // this call, so the button is already usable when it returns.
    calendar->BtnPreview();
    EXPECT_TRUE(PlayInteractable()) << "the refresh selected the named day";
    EXPECT_EQ(calendar->selectDay, 31);
    EXPECT_EQ(calendar->selectMonth, 12);
    EXPECT_EQ(calendar->selectYear, 2026) << "the year comes from the selected cell";
    // The selected day is already finished, so the button offers to play it again.
    EXPECT_EQ(calendar->textPlayButton.Get()->text(), "REPLAY");
    // November with no day to play (a damaged record): nothing is selected and the button stays off.
    for (auto& day : daily().dataGameDailySave.monthList.front().dayList)
        day.dayState = data::Define::DayState::isLock;
    // The selection now sits on December's day 31. December 2026 starts on a Tuesday, column 2, so
    // that is cell 2 + 30 = 32, a cell November leaves empty.
    calendar->BtnPreview();
    app.StepFrames(2);
    EXPECT_EQ(calendar->currentMonthIndex, 0);
    EXPECT_FALSE(PlayInteractable());
    // All 42 cells are looked at, the empty ones too, so a mark left over from December would show
    // up.
    for (int cell = 0; cell < 42; ++cell) {
        const UIDailyItem* item = calendar->dailyItemList.at(std::size_t(cell)).Get();
        EXPECT_FALSE(item->mSelected.Get()->activeSelf()) << cell;
    }
}

TEST_F(CalendarWorld, TheDailyStateFlagsAreOnlyEverSetAndTheCelebrationRunsOnceBehindTheMask) {
    router->SetTipDailyState(false, false, false);
    EXPECT_FALSE(calendar->showFinishAni || calendar->showChest || calendar->isWinDaily);
    daily().SetDaySelect(2027, 1, 3);
    // The day is selected and recorded as finished before the flags are raised, so when the
    // calendar shows it has a won day to select and a medal to reveal.
    daily().FinishOneDailyChallenge(2027, 1, 3, data::Define::DayState::isFinish, 3, 900);
    router->SetTipDailyState(true, true, false);
    // This call passes false for the two flags the previous one raised. All three are set
    // afterwards, so a later report with false cannot take back an earlier win.
    router->SetTipDailyState(false, false, true);
    EXPECT_TRUE(calendar->showFinishAni && calendar->showChest && calendar->isWinDaily);
    Show();
    EXPECT_EQ(calendar->selectDay, 3);
    EXPECT_TRUE(MaskShown());
    UIDailyItem* won = calendar->CellOfDay(3);
    ASSERT_NE(won, nullptr);
    EXPECT_FALSE(won->medal.Get()->activeSelf()) << "the celebration reveals the medal";
    // Pressed while the mask is up: closing now would hide the calendar in the middle of its
    // celebration.
    app.Service<engine::EventSystem>().BackKey();
    app.StepFrames(2);
    EXPECT_TRUE(calendar->node().activeSelf()) << "the back key waits for the celebration";
    // The medal appears after waits of 0.5 and 1.4 seconds; the last 0.05 carries the clock just
    // past that moment.
    app.Advance(0.5 + 1.4 + 0.05);
    EXPECT_TRUE(won->medal.Get()->activeSelf());
    app.Advance(1.0);
    EXPECT_FALSE(MaskShown());
    EXPECT_FALSE(calendar->showChest) << "cleared at the end of the refresh: the calendar offers no chest";
    EXPECT_FALSE(calendar->mCrown.Get()->activeSelf());
    // The medal must come to rest at full size; a reveal cut short could leave it at some scale in
    // between.
    EXPECT_FLOAT_EQ(won->medal.Get()->localScale().x, 1.f);
    // The next show: the medal stands, no second celebration.
    Show();
    EXPECT_FALSE(MaskShown());
    EXPECT_TRUE(calendar->CellOfDay(3)->medal.Get()->activeSelf());
}

TEST_F(CalendarWorld, WinningAnAlreadyFinishedDaySelectsItWithoutACelebration) {
    daily().FinishOneDailyChallenge(2027, 1, 7, data::Define::DayState::isFinish, 3, 500);
    daily().SetDaySelect(2027, 1, 7);
    // Only the win flag is raised. It is enough to select the day, while the mask and the delayed
    // medal need the other flags, which stay false here.
    router->SetTipDailyState(false, false, true);
    Show();
    EXPECT_FALSE(MaskShown());
    EXPECT_EQ(calendar->selectDay, 7);
    EXPECT_TRUE(calendar->CellOfDay(7)->mSelected.Get()->activeSelf());
    EXPECT_TRUE(calendar->CellOfDay(7)->medal.Get()->activeSelf());
}

TEST_F(CalendarWorld, TheBackKeyClosesTheCalendarWhichIsKeptHidden) {
    Show();
    app.Service<engine::EventSystem>().BackKey();
    app.Advance(1.0);
    EXPECT_FALSE(calendar->node().activeSelf());
    // The win dialog's handle is null after a close, but the calendar's still leads to the same
    // object, so a pointer to it outlives the close.
    EXPECT_EQ(router->uiTipDaily.Get(), calendar) << "hidden, not destroyed";
    Show();
    EXPECT_TRUE(calendar->node().activeSelf());
    EXPECT_EQ(calendar->textMonth.Get()->text(), "January") << "it keeps its month";
}

// The ad core as the calendar meets it: a video is ready or not, and the player watches it to its end
// or leaves it early; the answer comes later, as the ad core's callbacks do.
struct RecordedVideoAds : screens::AdSdkRequests {
    bool ready = false;
    int shown = 0;
    // The answer to the last request, held here until the test calls it; that lets a test choose
    // both the moment and the outcome.
    pz::Callback<bool> pending;
    bool IsVideoReady() override { return ready; }
    void ShowRewardedVideo(pz::Callback<bool> watched) override {
        ++shown;
        pending = std::move(watched);
    }
};

TEST_F(CalendarWorld, TheAdPlayButtonPlaysTheSelectedDayOnlyAfterAVideoWatchedToItsEnd) {
    auto ads = std::make_shared<RecordedVideoAds>();
    // Installed before the button is pressed, so the request reaches this recorder. The test keeps
    // its own shared pointer to change `ready` and to count the videos.
    screens::AdSdkRequests::Install(ads);
    screens::UIGame* game = screens::UIGame::gInstance();
    ASSERT_NE(game, nullptr);
    Show();
    // Day 3 and not today, the 15th: the checks at the end can then tell the selected day from the
    // current date.
    calendar->SelectDay(*calendar->CellOfDay(3));
    auto calendarOpen = [&] { return calendar->node().activeSelf(); };

    calendar->BtnAdPlay();
    app.Advance(1);
    EXPECT_EQ(ads->shown, 0) << "no video ready: nothing happens";
    EXPECT_TRUE(calendarOpen());

    ads->ready = true;
    calendar->BtnAdPlay();
    ASSERT_EQ(ads->shown, 1);
    // The callback is moved out before it is called, so the recorder's slot is free if the answer
    // leads to another request.
    pz::Callback<bool> leftEarly = std::move(ads->pending);
    leftEarly(false);
    app.Advance(1);
    EXPECT_TRUE(calendarOpen()) << "a video left early plays nothing";
    EXPECT_EQ(game->gameMode, data::Define::GameMode::normal);

    calendar->BtnAdPlay();
    ASSERT_EQ(ads->shown, 2);
    pz::Callback<bool> watched = std::move(ads->pending);
    watched(true);
    // Leaves time for the calendar to close and the daily game to be dealt before the mode and
    // date are read.
    app.Advance(2);
    EXPECT_FALSE(calendarOpen());
    EXPECT_EQ(game->gameMode, data::Define::GameMode::daily);
    ASSERT_NE(game->gameLogic(), nullptr);
    EXPECT_EQ(game->gameLogic()->GetGameType(), flow::GameType::Daily);
    EXPECT_EQ(game->gameLogic()->GetDateTime().day, 3) << "the selected day is dealt";
    EXPECT_EQ(game->gameLogic()->GetDateTime().month, 1);
    // The recorder was installed through a static call and is not tied to this fixture, so it is
    // taken out again before another test asks for ads.
    screens::AdSdkRequests::Install(nullptr);
}

TEST_F(CalendarWorld, ClosingTheWinDialogShowsTheDailyBadgeWhileTodaysChallengeIsOpen) {
    screens::UIGame* game = screens::UIGame::gInstance();
    ASSERT_NE(game, nullptr);
    // Runs one full round of the win dialog. A failed ASSERT returns only from this lambda, which
    // is why it returns nothing and the test goes on after it.
    auto winAndClose = [&] {
        router->ShowTipWin(false);
        // The win dialog gets six seconds to finish its own show sequence before it is closed.
        app.Advance(6);
        auto* win = dynamic_cast<UITipWin*>(router->uiTipWin.Get());
        ASSERT_NE(win, nullptr);
        win->BtnClose();
        app.Advance(1);
        EXPECT_EQ(router->uiTipWin.Get(), nullptr) << "closed and gone";
    };
    ASSERT_FALSE(game->mGameTip.Get()->activeSelf()) << "hidden when the game screen shows";
    winAndClose();
    EXPECT_TRUE(game->mGameTip.Get()->activeSelf()) << "today's challenge is still to play";
    // The date is the app's own today, so solving this day is what turns the badge off at the next
    // close.
    daily().FinishOneDailyChallenge(2027, 1, 15, data::Define::DayState::isFinish, 3, 700);
    winAndClose();
    EXPECT_FALSE(game->mGameTip.Get()->activeSelf()) << "today's challenge is solved";
    EXPECT_FALSE(game->mThemeTip.Get()->activeSelf());
}

// Maps two opposite corners of a local rectangle into world space. The result covers the node only
// if it is moved and scaled but not turned, since a turned node would need all four corners.
engine::Rect WorldRect(const engine::Node& node, const engine::Rect& local) {
    const engine::Affine2 m = node.LocalToWorldMatrix();
    return engine::Rect::FromCorners(m.Apply({local.xMin(), local.yMin()}),
                                     m.Apply({local.xMax(), local.yMax()}));
}

// A landscape phone with a banner at its bottom edge: the win dialog and the calendar keep their
// buttons on screen and clear of the ad, where a tap would open the ad instead.
TEST(BannerRoom, InLandscapeTheWinDialogAndTheCalendarKeepTheirButtonsAboveABottomBanner) {
    constexpr float kBanner = 100;  // a phone banner, 50 dp tall, in canvas units
    engine::App app{FreshInstall(1280, 720)};
    screens::UIControl* router = LoadGame(app);
    ASSERT_NE(router, nullptr);
    screens::UIGame* game = screens::UIGame::gInstance();
    ASSERT_NE(game, nullptr);
    // The inset is set before either dialog is shown, so both are laid out with the banner already
    // taking its room.
    game->SetBannerInset(kBanner);
    engine::Node* canvas = router->canvasFloat.Get();
    ASSERT_NE(canvas, nullptr);
    const engine::Rect whole = canvas->rect();
    const engine::Rect screen = WorldRect(*canvas, whole);
    // The y axis points up, so a strip that starts at the canvas's lowest y with the banner's
    // height lies along the bottom edge.
    const engine::Rect banner = WorldRect(*canvas, {whole.x, whole.y, whole.width, kBanner});
    auto clearOfBanner = [&](engine::Node* button, const char* name) {
        SCOPED_TRACE(name);
        ASSERT_NE(button, nullptr);
        const engine::Rect at = WorldRect(*button, button->rect());
        EXPECT_FALSE(at.Overlaps(banner)) << "under the banner";
        // Both rectangles are upright, so two opposite corners inside the screen put the whole
        // button inside.
        EXPECT_TRUE(screen.Contains({at.xMin(), at.yMin()}) && screen.Contains({at.xMax(), at.yMax()}))
            << "off the screen";
    };

    router->ShowTipWin(false);
    app.Advance(6);
    auto* win = dynamic_cast<UITipWin*>(router->uiTipWin.Get());
    ASSERT_NE(win, nullptr);
    clearOfBanner(win->mBtnPlay.Get(), "win: play");
    clearOfBanner(win->node().FindDeep("BtnClose"), "win: close");
    // The win dialog is closed first, so the calendar is measured as the only pop-up.
    win->BtnClose();
    app.Advance(1);

    router->ShowTipDaily(false);
    app.Advance(1);
    auto* calendar = dynamic_cast<UITipDaily*>(router->uiTipDaily.Get());
    ASSERT_NE(calendar, nullptr);
    clearOfBanner(calendar->mPlayButton.Get(), "calendar: play");
    clearOfBanner(calendar->mButtonPreview.Get(), "calendar: previous month");
    clearOfBanner(calendar->node().FindDeep("BtnClose"), "calendar: close");
}

// The calendar is made hidden when loading ends, with its cells, and laid out for the screen then: the
// frame it first shows in draws its panel at the size it keeps. Laid out only once showing, the panel
// showed for a frame at the template's size, and the software renderer scaled a second full-panel
// picture in the frame after.
class CalendarLayout : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(CalendarLayout, TheHiddenCalendarIsLaidOutForTheScreenSoItsFirstFrameDrawsThePanelAtItsFinalSize) {
    const auto [width, height] = GetParam();
    engine::App app{FreshInstall(width, height)};
    screens::UIControl* router = LoadGame(app);
    ASSERT_NE(router, nullptr);
    auto* calendar = dynamic_cast<UITipDaily*>(router->uiTipDaily.Get());
    ASSERT_NE(calendar, nullptr);
    ASSERT_FALSE(calendar->node().activeSelf());
    EXPECT_EQ(calendar->dailyItemList.size(), 42u) << "the cells are made with the calendar";
    engine::Node* panel = calendar->node().Find("Fit/Panel");
    ASSERT_NE(panel, nullptr);
    // Measured while the calendar is still inactive, so this is the layout made during loading and
    // not one triggered by showing it.
    const engine::Rect hidden = WorldRect(*panel, panel->rect());
    router->ShowTipDaily(false);
    app.StepFrames(3);
    const engine::Rect shown = WorldRect(*panel, panel->rect());
    // The rectangles must match exactly, in position as well as size; even a small difference
    // would mean the panel was laid out again on showing.
    EXPECT_EQ(hidden, shown) << "hidden " << hidden.width << "x" << hidden.height << " at " << hidden.x << ","
                             << hidden.y << "; shown " << shown.width << "x" << shown.height << " at " << shown.x
                             << "," << shown.y;
}

INSTANTIATE_TEST_SUITE_P(Orientations, CalendarLayout,
                         ::testing::Values(std::pair{720, 1280}, std::pair{1280, 720}),
                         [](const auto& info) {
                             // GoogleTest needs a unique name of letters, digits or underscores
                             // for each case; 720 by 1280 is narrower than tall and becomes
                             // Portrait.
                             return info.param.first < info.param.second ? "Portrait" : "Landscape";
                         });

TEST_F(CalendarWorld, TheWinStartsOneSuitBurstPerSuitAndAnyOtherSuitIsRefusedWithALogLine) {
    router->ShowTipWin(false);
    app.StepFrames(2);
    auto* win = dynamic_cast<UITipWin*>(router->uiTipWin.Get());
    ASSERT_NE(win, nullptr);
    engine::Node* fx = win->node().Find("Fx");
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->children().size(), 4u) << "spades, hearts, clubs, diamonds";
    for (const auto& effect : fx->children()) {
        SCOPED_TRACE(effect->name());
        EXPECT_NE(effect->GetComponent<engine::ParticleSystem>(), nullptr);
        EXPECT_FLOAT_EQ(effect->localPosition().y, screens::UIPokerDown::kOffsetY);
    }
    std::vector<std::string> errors;
    // The sink keeps a reference to `errors`, so it has to be removed before that vector goes out
    // of scope.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    // 0 and 5 lie just outside the four suits, and -1 stands for negative numbers.
    for (int suit : {0, 5, -1}) EXPECT_EQ(screens::UIPokerDown::Create(*fx, suit), nullptr) << suit;
    engine::Log::RemoveSink(sink);
    // One error line for each of the three refusals, and no others.
    EXPECT_EQ(errors, std::vector<std::string>(3, "UIPokerDown Create Fail"));
    // A refused suit must not leave a half-built child behind.
    EXPECT_EQ(fx->children().size(), 4u);
}

TEST(WinGifts, MilestonesAndThumbnails) {
    struct Milestone {
        int wins, next;
    };
    // The next gift comes at the win count rounded up to a multiple of 5 and capped at 15: 6 gives
    // 10, 10 stays 10, and 40 gives 15.
    for (const Milestone& m : {Milestone{1, 5}, Milestone{5, 5}, Milestone{6, 10}, Milestone{10, 10},
                               Milestone{11, 15}, Milestone{15, 15}, Milestone{40, 15}})
        EXPECT_EQ(UITipWin::NextMilestone(m.wins), m.next) << m.wins;
    struct Thumbnail {
        int theme;
        const char* name;
    };
    // Themes 1 to 44 have a thumbnail, their number padded to three digits, so 41 becomes 041. A
    // number outside that range gives an empty name.
    for (const Thumbnail& t :
         {Thumbnail{1, "img_skin_thumbnails_001_medium"}, Thumbnail{41, "img_skin_thumbnails_041_medium"},
          Thumbnail{44, "img_skin_thumbnails_044_medium"}, Thumbnail{0, ""}, Thumbnail{45, ""},
          Thumbnail{-3, ""}})
        EXPECT_EQ(UITipWin::ThumbnailName(t.theme), t.name) << t.theme;
}

TEST(CalendarNames, MonthKeysOutsideTheYearAreEmpty) {
    // Months count from 1, so 0 and 13 are the nearest values outside the year.
    EXPECT_EQ(UITipDaily::MonthKey(1), "JANUARY");
    EXPECT_EQ(UITipDaily::MonthKey(12), "DECEMBER");
    EXPECT_EQ(UITipDaily::MonthKey(0), "");
    EXPECT_EQ(UITipDaily::MonthKey(13), "");
}

}  // namespace

// With no game in play the bar's play button pulses; under a pop-up it holds still (so what lies
// under the shade can be kept as one picture), and it pulses again once the pop-up closes, unless a
// game began meanwhile.
TEST(PlayPulse, HoldsUnderAPopUpAndGoesOnAfterItUnlessAGameBegan) {
    constexpr float kFrame = 1.f / 60.f;
    engine::App app{FreshInstall()};
    screens::UIControl* router = LoadGame(app);
    ASSERT_NE(router, nullptr);
    screens::UIGame* game = screens::UIGame::gInstance();
    ASSERT_NE(game, nullptr);
    engine::Node* play = game->node().FindDeep("BtnShowTipGame");
    ASSERT_NE(play, nullptr);
    // Counts the different sizes the button takes over some frames: one means it stands still,
    // more than one that it pulses.
    auto scales = [&](int frames) {
        std::set<float> seen;
        for (int i = 0; i < frames; ++i) {
            app.StepFrames(1, kFrame);
            seen.insert(play->localScale().x);
        }
        return seen.size();
    };
    auto closeCalendar = [&] {
        router->uiTipDaily.Get()->Close(false);
        app.Advance(1);
    };

    game->SetGameEnd();
    EXPECT_GT(scales(30), 1u) << "pulses with no game in play";
    router->ShowTipDaily(false);
    // These frames let the hold take effect first; a last change of size inside the sampled frames
    // would count as a second value.
    app.StepFrames(2, kFrame);
    EXPECT_EQ(scales(30), 1u) << "held under the calendar";
    closeCalendar();
    EXPECT_GT(scales(30), 1u) << "goes on once the calendar closes";

    router->ShowTipDaily(false);
    app.StepFrames(2, kFrame);
    // Called while the calendar is still open, so the close that follows must not restart the
    // pulse it was holding.
    game->SetPlayBtnAnim(false);  // as a game starting from the calendar does
    closeCalendar();
    EXPECT_EQ(scales(30), 1u) << "a game is in play";
    // The button has to rest at its normal size, not at whatever size the pulse had reached when
    // it was held.
    EXPECT_FLOAT_EQ(play->localScale().x, 1.f);
}
