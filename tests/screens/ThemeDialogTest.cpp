// The theme dialog and its pop-ups in the whole game, headless: the list and its states, using a
// theme, the three ways to unlock one, the daily-theme notice, and damaged records and resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/DataGameUser.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "screens/RewardedVideoAds.h"
#include "screens/ThemeWorld.h"
#include "screens/UIGame.h"
#include "screens/UISpritePool.h"
#include "screens/dialogs/UITipNewSkin.h"
#include "screens/dialogs/UITipThemeAbout.h"
#include "support/RecordingAnalytics.h"
#include "table/Card.h"
#include "table/ShareData.h"

using data_test::LogLines;
using screens::UIThemeItem;
using screens::UITipTheme;
using theme_test::ThemeWorld;

namespace {

// The daily themes in the order they are given away. These are theme numbers, counted from 1,
// while saved records and ranks count from 0, so theme 41 is stored as 40.
constexpr int kDailyQueue[] = {41, 42, 43, 39, 32, 40, 7, 34, 37, 2, 6, 16, 18, 20, 21, 23, 25, 26, 29, 30};

bool InQueue(int number) {
    return std::find(std::begin(kDailyQueue), std::end(kDailyQueue), number) != std::end(kDailyQueue);
}

// False both for a node that is gone and for one switched off. It asks for the node's own switch,
// so a hidden parent does not make it false.
bool Shown(const engine::WeakRef<engine::Node>& node) {
    return node.Get() && node.Get()->activeSelf();
}

// Builds the settings record as JSON. The lists come in as ready JSON text, so a test can store
// damaged ones too, and theme and list entries are ranks, one below the theme number.
std::string Settings(int theme, const std::string& unlocked, const std::string& fresh = "[]") {
    return R"({"sound":false,"Theme":)" + std::to_string(theme) + R"(,"UnLockTheme":)" + unlocked +
           R"(,"newTheme":)" + fresh + "}";
}

// A video network that always has a video and reports it watched to the end (or closed early).
class ReadyVideos : public screens::RewardedVideoAds {
  public:
    explicit ReadyVideos(bool watchToEnd = true) : watchToEnd_(watchToEnd) {}
    int shown = 0;
    bool IsVideoReady() override { return true; }
    // Answers before it returns, so the result of a video is already handled when the press on the
    // watch button comes back.
    void ShowRewardedVideo(pz::Callback<bool> done) override {
        ++shown;
        done(watchToEnd_);
    }

  private:
    bool watchToEnd_;
};

// Keeps just the theme reports, in order, so other analytics calls made on the way do not disturb
// the comparison.
std::vector<std::string> UseThemeEvents(const testing_support::RecordingAnalytics& analytics) {
    std::vector<std::string> themes;
    for (const auto& call : analytics.calls)
        if (call.starts_with("UseTheme:")) themes.push_back(call);
    return themes;
}

// Gives the one sprite name that all the cards share, "mixed" when two differ, and "no back" when
// a card or its back image is missing. Comparing the result with a name thus checks the whole deck
// at once.
std::string BackOfEveryCard() {
    std::string back;
    for (const table::Card* card : table::ShareData::Get().cards) {
        if (!card || !card->cardBackImage) return "no back";
        if (!back.empty() && back != card->cardBackImage->sprite()) return "mixed";
        back = card->cardBackImage->sprite();
    }
    return back;
}

std::string BackgroundName(ThemeWorld& world) {
    const engine::Node* bg = world.router().bg.Get();
    return bg ? bg->name() : "none";
}

}  // namespace

TEST(ThemeDialog, AFreshInstallListsFortyThemesInOrderWithTheirUnlockCaptions) {
    ThemeWorld world;
    // Opened before Start, because the list is built during the start and logs its count then.
    LogLines log;
    world.Start();
    UITipTheme* theme = world.Theme();
    EXPECT_FALSE(theme->node().activeSelf()) << "built hidden";
    EXPECT_EQ(log.Count("count  40"), 1);
    world.OpenThemes();

    // The listed items, top to bottom, are the visible themes in the dialog's order.
    std::vector<int> listed;
    // Hidden themes keep their nodes in the list, so inactive children are skipped: 44 themes less
    // the four hidden ones leave 40. The rank counts from 0, hence the 1 added.
    for (const auto& child : theme->mTransform.Get()->children())
        if (child->activeSelf()) listed.push_back(child->GetComponent<UIThemeItem>()->rank + 1);
    EXPECT_EQ(listed, std::vector<int>(std::begin(UITipTheme::kListOrder), std::end(UITipTheme::kListOrder)));
    for (int hidden : {12, 13, 14, 15}) EXPECT_FALSE(world.Item(hidden).node().activeSelf()) << hidden;

    for (int number : listed) {
        UIThemeItem& item = world.Item(number);
        SCOPED_TRACE(number);
        EXPECT_EQ(item.IsLocked(), number != 1);
        EXPECT_EQ(item.IsInUse(), number == 1);
        EXPECT_FALSE(item.IsNew());
        if (number == 1) {
            // Theme 1 is owned from the first launch and so has the third price, and the caption
            // checks below do not apply to it.
            EXPECT_EQ(world.router().GetCostByRank(0), 3);
            continue;
        }
        // A theme still to be won shows one caption, chosen by whether it is in the daily queue.
        // The coin caption stays off, since on a fresh install no listed locked theme has the coin
        // price.
        EXPECT_EQ(Shown(item.mTextDaily), InQueue(number));
        EXPECT_EQ(Shown(item.mTextLogin), !InQueue(number));
        EXPECT_FALSE(Shown(item.mTextCost));
        // Every listed item shows its theme's thumbnail picture.
        const engine::Node* img = item.bgParent.Get()->FindDeep("Img");
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->GetComponent<engine::Image>()->sprite(),
                  screens::UISpritePool::ThumbnailSpriteName(number));
        EXPECT_FALSE(img->GetComponent<engine::Image>()->raycastTarget())
            << "the item's buttons take the touch";
    }
    EXPECT_EQ(world.TopName(), "UITipTheme");
    EXPECT_TRUE(theme->mScrollList.Get()->vertical) << "scrolling is unlocked once shown";
}

// Themes owned before this launch (here daily theme 41 and video theme 9) leave the daily queue and the
// video list and take the third price; the card faces follow the theme's kind.
TEST(ThemeTables, ThemesOwnedAtStartLeaveTheQueueAndTheVideoListAndTakeTheThirdPrice) {
    ThemeWorld world;
    // Stored before Start because the queue, the video list and the prices are worked out from the
    // saved record at launch. Ranks 0, 40 and 8 are themes 1, 41 and 9.
    world.Store(data::DataSetting::SaveName, Settings(0, "[0,40,8]"));
    LogLines log;
    world.Start();
    const screens::UIControl& router = world.router();
    EXPECT_EQ(log.Count("dailyThemeList.Count 19"), 1);
    // Theme 41 is the first in the queue, so the expected rest begins one place later and has 19
    // entries.
    std::vector<int> queue(std::begin(kDailyQueue) + 1, std::end(kDailyQueue));
    EXPECT_EQ(router.GetDailyThemeList(), queue);
    std::vector<int> video;
    // The hidden themes 12 to 15 are outside the queue and so count here as well. Hiding takes
    // them off the dialog's list, not out of this one.
    for (int number = 2; number <= 44; ++number)
        if (!InQueue(number) && number != 9) video.push_back(number);
    EXPECT_EQ(router.GetLoginThemeList(), video) << "ascending, without the owned theme";
    EXPECT_EQ(router.GetUselessThemeList(), (std::vector<int>{12, 13, 14, 15}));
    for (int number = 1; number <= 44; ++number) {
        SCOPED_TRACE(number);
        // Owned at start costs 3, daily 1 and video 2. Ownership is tested first, because 41 is
        // also in the queue and would otherwise get 1.
        const int expected = number == 1 || number == 41 || number == 9 ? 3 : InQueue(number) ? 1 : 2;
        EXPECT_EQ(router.GetCostByRank(number - 1), expected);
        const std::vector<int>& entry = router.GetThemeList()[std::size_t(number - 1)];
        // Themes 1 to 5 and 11 to 15 have pictures on the court cards and carry a 1 in front, the
        // others a 2. The two numbers after it are the theme's own.
        const bool pictureCourts = number <= 5 || (number >= 11 && number <= 15);
        EXPECT_EQ(entry, (std::vector<int>{pictureCourts ? 1 : 2, number, number}));
    }
    // Ranks run from 0 to 43. One step outside at either end answers the third price and does not
    // read past the table.
    EXPECT_EQ(router.GetCostByRank(-1), 3);
    EXPECT_EQ(router.GetCostByRank(44), 3);

    // Theme 5 draws pictures on the court cards, theme 6 plain ones.
    for (auto [number, style] : {std::pair{5, 2}, std::pair{6, 1}}) {
        data::DataSetting::Instance()->SetTheme(number - 1);
        // SetTheme only stores the rank, and the cards change with this call. Card styles are
        // numbered the other way round from the theme table: pictures are 2 here and 1 there.
        world.router().uiGame.Get()->SetCardSkin();
        EXPECT_EQ(table::ShareData::Get().cards.front()->Style, style) << number;
    }

    // Marks the last nine themes, 36 to 44, as new. The list holds their ranks, 35 to 43.
    world.router().SetNewTheme();
    EXPECT_EQ(data::DataSetting::Instance()->GetNewThemeList(),
              (std::vector<int>{35, 36, 37, 38, 39, 40, 41, 42, 43}));
}

TEST(ThemeDialog, UsingAnOwnedThemeChangesTheTableAtOnceIsStoredAndReportedOnClose) {
    ThemeWorld world;
    world.Store(data::DataSetting::SaveName, Settings(0, "[0,8]"));
    world.Start();
    // Installed after Start, so the comparison further down starts from an empty record.
    auto& analytics = testing_support::RecordingAnalytics::Install();
    EXPECT_EQ(BackgroundName(world), "Bg01");
    EXPECT_EQ(BackOfEveryCard(), "g_card_back_a_small_1");
    world.OpenThemes();
    EXPECT_FALSE(world.Item(9).IsLocked());

    // On an owned item this button chooses the theme. The checks that follow run with the dialog
    // still open, so table, cards and list must all have changed without waiting for it to close.
    ASSERT_TRUE(world.Press(9, "UnLock"));
    EXPECT_EQ(data::DataSetting::Instance()->GetTheme(), 8);
    EXPECT_EQ(BackgroundName(world), "Bg09");
    EXPECT_EQ(BackOfEveryCard(), "g_card_back_a_small_9");
    EXPECT_EQ(table::ShareData::Get().cards.front()->Style, 1) << "theme 9 has plain court cards";
    EXPECT_TRUE(world.Item(9).IsInUse());
    EXPECT_FALSE(world.Item(1).IsInUse());
    EXPECT_TRUE(Shown(world.Item(1).UnLock)) << "the old theme can be chosen again";

    ASSERT_TRUE(world.PressButton(&world.Theme()->node(), "Panel/Header/BtnClose"));
    world.Frames(5);
    // The report carries the stored rank, 8 for theme 9. The second visit below changes nothing,
    // so the number of reports must stay at one.
    EXPECT_EQ(UseThemeEvents(analytics), std::vector<std::string>{"UseTheme:8"});
    EXPECT_FALSE(world.Theme()->node().activeSelf());
    EXPECT_FALSE(world.Theme()->node().isDestroying()) << "kept for the next time";
    EXPECT_EQ(world.TopName(), "UIGame");

    world.OpenThemes();  // unchanged this time: nothing reported
    ASSERT_TRUE(world.PressButton(&world.Theme()->node(), "Panel/Header/BtnClose"));
    world.Frames(5);
    EXPECT_EQ(UseThemeEvents(analytics).size(), 1u);
}

TEST(ThemeDialog, ACoinPurchaseTakesTheCostAndTheNewThemeUnusedIsMarkedNew) {
    // Theme 9 owned at start has the coin price: only stored coins can pay it.
    for (int coins : {2, 5}) {
        SCOPED_TRACE(coins);
        ThemeWorld world;
        world.Store(data::DataSetting::SaveName, Settings(0, "[0,8]"));
        world.Store(data::DataStatistics::keyData, R"({"coinNum":)" + std::to_string(coins) + "}");
        world.Start();
        world.OpenThemes();
        ASSERT_EQ(world.router().GetCostByRank(8), 3);
        EXPECT_EQ(world.Theme()->CoinNumText.Get()->text(), std::to_string(coins));

        // Called directly because theme 9 is owned here and its item is not locked, so there is no
        // locked button to press. Owning it at start is what gives it the coin price.
        world.Theme()->UnLockThisTheme(8);
        world.Frames(30);
        // Two coins do not cover the price of 3: no pop-up opens and no coin is taken. With five
        // coins the purchase goes through and 5 - 3 = 2 are left.
        if (coins < 3) {
            EXPECT_EQ(world.PopUp("UITipNewSkin"), nullptr);
            EXPECT_EQ(data::DataStatistics::Instance()->CoinNum(), coins);
            continue;
        }
        EXPECT_EQ(data::DataStatistics::Instance()->CoinNum(), 2);
        EXPECT_EQ(world.Theme()->CoinNumText.Get()->text(), "2");
        engine::Node* popUp = world.PopUp("UITipNewSkin");
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->FindDeep("themeImg")->GetComponent<engine::Image>()->sprite(),
                  "img_skin_thumbnails_009_medium");
        // Closing the pop-up without using the theme is what leaves the mark, both on the item and
        // in the stored list.
        ASSERT_TRUE(world.PressButton(popUp, "Panel/BtnClose"));
        world.Frames(30);
        EXPECT_EQ(world.PopUp("UITipNewSkin"), nullptr);
        EXPECT_TRUE(world.Item(9).IsNew());
        EXPECT_EQ(data::DataSetting::Instance()->GetNewThemeList(), std::vector<int>{8});
        EXPECT_EQ(world.TopName(), "UITipTheme");
        // Looking at it clears the mark.
        ASSERT_TRUE(world.Press(9, "UnLock"));
        EXPECT_FALSE(world.Item(9).IsNew());
        EXPECT_TRUE(data::DataSetting::Instance()->GetNewThemeList().empty());
    }
}

TEST(ThemeDialog, AVideoUnlockOwnsTheThemeAtOnceAndTheSixthVideoOfTheDayIsRefused) {
    ThemeWorld world;
    // Four videos watched earlier today (the new-day routine already ran today).
    world.Store(data::DataGameUser::DataGameUserSaveName, R"({"finishDailyTime":15,"finishDailyMonth":1})");
    // Four videos today leave room for one more, so a single test sees both the last allowed video
    // and the first refused one.
    world.Store(data::DataGameUser::DataDailyGiftSaveName, R"({"oneDayTimes":0,"oneDayAdTimes":4})");
    world.Start();
    // The test keeps its own share of the pointer, so it can read how many videos were shown after
    // handing the object over.
    auto videos = std::make_shared<ReadyVideos>();
    screens::RewardedVideoAds::Install(videos);
    world.OpenThemes();

    // Theme 44 is a video theme; today's fifth video is still allowed.
    ASSERT_TRUE(world.Press(44, "Lock"));
    world.Frames(30);
    engine::Node* offer = world.PopUp("UITipNewSkinVideoGet");
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(world.PressButton(offer, "Panel/BtnWatch"));
    world.Frames(30);
    EXPECT_EQ(videos->shown, 1);
    // The video counts towards the day's limit once it was watched to the end: 4 + 1 = 5.
    EXPECT_EQ(data::DataGameUser::Instance()->GetDataDailyGiftSave().oneDayAdTimes, 5);
    EXPECT_FALSE(world.Item(44).IsLocked()) << "owned in the list at once";
    // Owning a theme does not put it on the table. Theme 1 stays in use until the pop-up's use
    // button is pressed.
    EXPECT_TRUE(world.Item(1).IsInUse());
    engine::Node* fresh = world.PopUp("UITipNewSkin");
    ASSERT_NE(fresh, nullptr);
    // Using it from the pop-up changes the table and the list.
    ASSERT_TRUE(world.PressButton(fresh, "Panel/BtnUse"));
    world.Frames(30);
    EXPECT_EQ(data::DataSetting::Instance()->GetTheme(), 43);
    EXPECT_EQ(BackgroundName(world), "Bg44");
    EXPECT_TRUE(world.Item(44).IsInUse());
    EXPECT_FALSE(world.Item(44).IsNew());

    // The sixth: the notice, and no video.
    ASSERT_TRUE(world.Press(31, "Lock"));
    world.Frames(30);
    ASSERT_TRUE(world.PressButton(world.PopUp("UITipNewSkinVideoGet"), "Panel/BtnWatch"));
    world.Frames(30);
    // Still 1 from the first video. The limit is checked before the network is asked, even though
    // this network always has a video ready.
    EXPECT_EQ(videos->shown, 1);
    EXPECT_TRUE(world.Item(31).IsLocked());
    ASSERT_NE(world.PopUp("UITipVideoUnavailable"), nullptr);
    EXPECT_EQ(world.TopName(), "UITipVideoUnavailable");
    ASSERT_TRUE(world.PressButton(world.PopUp("UITipVideoUnavailable"), "Panel/BtnOk"));
    world.Frames(30);
    EXPECT_EQ(world.TopName(), "UITipTheme") << "the notice hands the top back to the theme dialog";
}

TEST(ThemeDialog, WithoutAnAdCoreNoVideoIsReadyAndAVideoClosedEarlyGivesNothing) {
    // The first round installs no ad core. In the second a video is ready but is reported as
    // closed early, so the two failures can be told apart.
    for (bool adCore : {false, true}) {
        SCOPED_TRACE(adCore);
        ThemeWorld world;
        world.Start();
        auto videos = std::make_shared<ReadyVideos>(/*watchToEnd=*/false);
        if (adCore) screens::RewardedVideoAds::Install(videos);
        world.OpenThemes();
        ASSERT_TRUE(world.Press(9, "Lock"));
        world.Frames(30);
        ASSERT_TRUE(world.PressButton(world.PopUp("UITipNewSkinVideoGet"), "Panel/BtnWatch"));
        world.Frames(30);
        EXPECT_TRUE(world.Item(9).IsLocked());
        EXPECT_EQ(data::DataGameUser::Instance()->GetDataDailyGiftSave().oneDayAdTimes, 0);
        // The notice belongs to the round without a video. A player who closed a video early gets
        // neither the notice nor the theme, and the day's count stays at 0 in both rounds.
        EXPECT_EQ(world.PopUp("UITipVideoUnavailable") != nullptr, !adCore);
        EXPECT_EQ(world.PopUp("UITipNewSkin"), nullptr);
    }
}

TEST(ThemeAbout, DaysOrWinsFollowTheQueuePlaceAndTodaysWins) {
    struct Case {
        int position, wins, days, winsNeeded;
    };
    // The rows fit three gifts a day, at 5, 10 and 15 wins. Five wins use up one gift, so wins / 5
    // + position is the gift's place and a third of it, rounded down, is the days to wait. Place 1
    // with 12 wins gives 2 + 1 = 3, so tomorrow, and place 8 with none gives 8 / 3 = 2 days.
    for (const Case c : {Case{0, 0, 0, 5}, Case{0, 3, 0, 2}, Case{1, 0, 0, 10}, Case{1, 12, 1, 3},
                         Case{2, 7, 1, -2}, Case{3, 0, 1, 5}, Case{0, 15, 1, -10}, Case{8, 0, 2, 15}}) {
        const auto d = screens::UITipThemeAbout::DistanceOf(c.position, c.wins);
        EXPECT_EQ(d.days, c.days) << c.position << " " << c.wins;
        // The wins still needed are compared only for a theme that can be won today, so the last
        // number of the other rows is not checked.
        if (d.days == 0) {
            EXPECT_EQ(d.wins, c.winsNeeded) << c.position << " " << c.wins;
        }
    }
    // The number inside the sentence is a placeholder that is swapped for the real one, whatever
    // its length.
    EXPECT_EQ(screens::UITipThemeAbout::Fill("Win 1 more game(s)", 12), "Win 12 more game(s)");
}

TEST(ThemeAbout, AWonDailyThemeLeavesTheQueueSoTheNextOneIsFirst) {
    ThemeWorld world;
    world.Start();
    // With 41 gone, theme 42 moves from second to first place, so the pop-up asks for 5 wins. Left
    // in second place it would ask for 10.
    world.router().RemoveDailyListItem(41);
    world.OpenThemes();
    LogLines log;
    ASSERT_TRUE(world.Press(42, "Lock"));
    world.Frames(30);
    engine::Node* about = world.PopUp("UITipThemeAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->FindDeep("textDaily")->GetComponent<engine::Text>()->text(),
              "Win 5 more game(s) today to get this theme as a gift");
    EXPECT_EQ(log.Count("day 0"), 1);
    EXPECT_EQ(log.Count("time 5"), 1);
}

TEST(ThemeRecords, DamagedThemeRecordsStartWithAValidTableAndLogWhatWasIgnored) {
    ThemeWorld world;
    // Theme 13 is hidden: never listed, so never new.
    world.Store(data::DataSetting::SaveName, Settings(57, "[0,3,3,-1,99]", "[12,3]"));
    LogLines log;
    world.Start();
    EXPECT_EQ(BackgroundName(world), "Bg01");
    EXPECT_EQ(BackOfEveryCard(), "g_card_back_a_small_1");
    EXPECT_EQ(data::DataSetting::Instance()->GetUnLockTheme(), (std::vector<int>{0, 3}));
    EXPECT_EQ(data::DataSetting::Instance()->GetNewThemeList(), std::vector<int>{3});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ignored"), 5);
    world.OpenThemes();
    EXPECT_TRUE(world.Item(1).IsInUse());
    // Rank 3 survives in both lists, so theme 4 must show as owned and as new.
    EXPECT_FALSE(world.Item(4).IsLocked());
    EXPECT_TRUE(world.Item(4).IsNew());
}

TEST(ThemeRecords, MissingThemePicturesLeaveTheImageEmptyWithTheirLogLine) {
    ThemeWorld world;
    world.Start();
    LogLines log;
    // The last theme is 44, so 45 has no template. The reference to the background is empty
    // afterwards and does not keep pointing at the earlier one.
    world.router().SetThemeBg(45);
    EXPECT_EQ(log.Count("template not found: Prefabs/Theme/Bg45"), 1);
    EXPECT_EQ(world.router().bg.Get(), nullptr);

    // The image starts out with a sprite, so finding none later shows that the failed lookup
    // cleared it and did not just leave it alone.
    engine::Image image("UI", "icon_lock");
    screens::UITipNewSkin::ShowThumbnail(&image, 45);
    EXPECT_FALSE(image.hasSprite());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "worng uiSpriteList name img_skin_thumbnails_045_medium"),
              1);

    engine::Node& holder = world.app().CreateNode("Holder");
    EXPECT_EQ(screens::UISpritePool::getThumbsByIndex(holder, 45), nullptr);
    EXPECT_EQ(log.Count("template not found: Prefabs/Theme/Thumbnils45"), 1);
    // A failed thumbnail leaves no empty node behind under the holder.
    EXPECT_EQ(holder.childCount(), 0);
}

// The back key closes the pop-up on top first, then the theme dialog, which is only hidden.
TEST(ThemeDialog, TheBackKeyClosesTheInnermostDialogFirst) {
    ThemeWorld world;
    world.Start();
    world.OpenThemes();
    ASSERT_TRUE(world.Press(42, "Lock"));
    world.Frames(30);
    ASSERT_NE(world.PopUp("UITipThemeAbout"), nullptr);
    auto& events = world.app().Service<engine::EventSystem>();
    // One press closes one dialog. The frames that follow let it finish closing, so the second
    // press meets the theme dialog on top.
    events.BackKey();
    world.Frames(30);
    EXPECT_EQ(world.PopUp("UITipThemeAbout"), nullptr);
    EXPECT_TRUE(world.Theme()->node().activeSelf()) << "still open under the pop-up";
    events.BackKey();
    world.Frames(30);
    EXPECT_FALSE(world.Theme()->node().activeSelf());
    EXPECT_EQ(world.TopName(), "UIGame");
    world.OpenThemes();  // and it opens again, the same one
    EXPECT_TRUE(world.Theme()->node().activeSelf());
    EXPECT_TRUE(world.Item(1).IsInUse());
}

// A bottom banner would cover the list's last row: the list's window keeps clear of it while the
// banner shows, and goes back to the panel's edge when it goes.
TEST(ThemeDialog, TheListEndsAboveABottomBannerAndReturnsToTheEdgeWithoutOne) {
    constexpr float kBanner = 100;  // a phone banner, 50 dp tall, in canvas units
    ThemeWorld world;
    world.Start();
    screens::UIGame* game = screens::UIGame::gInstance();
    ASSERT_NE(game, nullptr);
    UITipTheme* theme = world.Theme();
    const engine::Node& list = theme->mScrollList.Get()->node();
    // Measured before any inset is set, as this is the edge the list has to return to at the end.
    const float edgeWithout = list.WorldRect().yMin();
    const float screenBottom = theme->node().WorldRect().yMin();
    // The banner's height is in canvas units while the rectangles compared below are in world
    // units. The ratio of the dialog's world height to its own height converts one into the other.
    const float bannerTop =
        screenBottom + kBanner * (theme->node().WorldRect().height / theme->node().rect().height);

    game->SetBannerInset(kBanner);  // while the dialog is hidden, as the ad core starts
    world.OpenThemes();
    engine::ScrollRect* scroll = theme->mScrollList.Get();
    // Zero is the end of the list, where the last row sits lowest. At any other scroll position
    // the row could be clear of the banner, or out of view, by chance.
    scroll->SetVerticalNormalizedPosition(0);
    world.Frames(2);
    // The dialog lists its themes in kListOrder, so the last entry there is the bottom row.
    const engine::Node* last =
        &world.Item(UITipTheme::kListOrder[std::size(UITipTheme::kListOrder) - 1]).node();
    EXPECT_GE(last->WorldRect().yMin(), bannerTop) << "the last row lies under the banner";
    EXPECT_GE(scroll->node().WorldRect().yMin(), bannerTop) << "the list's window reaches under the banner";
    // Makes sure the window was shortened from below and not pushed up as a whole under the
    // header.
    EXPECT_LE(list.WorldRect().yMax(), theme->node().Find("Panel/Header")->WorldRect().yMin())
        << "the list's window reaches under the header";

    // This time the dialog is open, so the list must also follow a change of the inset while it is
    // showing.
    game->SetBannerInset(0);
    world.Frames(2);
    EXPECT_FLOAT_EQ(list.WorldRect().yMin(), edgeWithout);
    EXPECT_LT(edgeWithout, bannerTop) << "without a banner the list uses the room";
}
