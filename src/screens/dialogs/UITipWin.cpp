/*
 * Runs the win dialog: it counts up the results, records the score, pays today's gifts and leads
 * on to the next screen. BeforeShow loads the gift plan and the counters' targets, then
 * ShowSequence plays the steps in order. CountTodaysWin raises the day's count and PayMilestone
 * pays at 5, 10 and 15 wins; CloseSequence does the same if the player leaves before that step.
 * giftCounted_ tells the close that the count has begun. A won theme waits in showSkinCallback,
 * and the buttons put the next screen in afterCloseCallback.
 */
#include "screens/dialogs/UITipWin.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/DataGameUser.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/AdSdkRequests.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/UIIncText.h"
#include "screens/UIPokerDown.h"
#include "screens/dialogs/AdIcon.h"
#include "screens/dialogs/WidgetRef.h"
#include "table/GameScore.h"
#include "table/ShareData.h"

namespace screens {
namespace {

constexpr float kCountSeconds = 0.6f;
constexpr int kSuits = 4;
constexpr int kThemeCount = UIControl::kThemeCount;

void PlayForward(const engine::WeakRef<engine::TweenAnimation>& anim) {
    if (engine::TweenAnimation* a = anim.Get()) a->DOPlayForward();
}

// Without a game this is false, so the dialog then behaves as after an ordinary game.
bool IsDailyMode() {
    const UIGame* game = UIGame::gInstance();
    return game && game->gameMode == data::Define::GameMode::daily;
}

// Points at the router's own list rather than a copy, so callers see its current content. Null
// without a router.
std::vector<int>* DailyThemeList() {
    UIControl* router = UIControl::gUIControl();
    return router ? &router->dailyThemeList : nullptr;
}

}  // namespace

// A milestone just reached is still the target: 5 wins show as 5 / 5, and 6 wins as 6 / 10. Above
// 15 the result stays 15, but GiftProgress then shows the other panel and no count.
int UITipWin::NextMilestone(int wins) {
    if (wins <= 5) return 5;
    if (wins <= 10) return 10;
    return 15;
}

std::string UITipWin::ThumbnailName(int themeNumber) {
    if (themeNumber < 1 || themeNumber > kThemeCount) {
        engine::Log::Warning("UITipWin: ignored theme number " + std::to_string(themeNumber));
        return {};
    }
    // The fixed 0 and the two padded digits make three: theme 7 gives
    // img_skin_thumbnails_007_medium and theme 44 gives img_skin_thumbnails_044_medium.
    return fmt::format("img_skin_thumbnails_0{0:02d}_medium", themeNumber);
}

void UITipWin::InitWidgets() {
    auto node = [this](std::string_view name) {
        engine::Node* found = FindWidget(name);
        return found ? found->Weak() : engine::WeakRef<engine::Node>{};
    };
    textScore = WeakOf(FindWidget<UIIncText>("textScore"));
    textMoves = WeakOf(FindWidget<UIIncText>("textMoves"));
    textTime = WeakOf(FindWidget<UIIncText>("textTime"));
    mBox = node("mBox");
    textDoneBtn = WeakOf(FindWidget<engine::Text>("textDoneBtn"));
    textCoin = WeakOf(FindWidget<engine::Text>("textCoin"));
    textDailyCount = WeakOf(FindWidget<engine::Text>("textDailyCount"));
    textRecord = WeakOf(FindWidget<engine::Text>("textRecord"));
    textDailyRecord = WeakOf(FindWidget<engine::Text>("textDailyRecord"));
    mRecord = node("mRecord");
    mDayRecord = node("mDayRecord");
    mBtnPlay = node("mBtnPlay");
    imgBar = WeakOf(FindWidget<engine::Image>("imgBar"));
    mDailyGift1 = node("mDailyGift1");
    mDailyGift2 = node("mDailyGift2");
    imgNextDailyGift = WeakOf(FindWidget<engine::Image>("imgNextDailyGift"));
    animTextRecord = WeakOf(FindWidget<engine::TweenAnimation>("animTextRecord"));
    animTextDayRecord = WeakOf(FindWidget<engine::TweenAnimation>("animTextDayRecord"));
    animDailyGift = WeakOf(FindWidget<engine::TweenAnimation>("animDailyGift"));
    animNewGame = WeakOf(FindWidget<engine::TweenAnimation>("animNewGame"));
    uiGiftIcon = WeakOf(FindWidget("uiGiftIcon"));
    // Each handler holds the dialog weakly, so a click that arrives after it is gone does nothing.
    auto bind = [this](const char* name, void (UITipWin::*action)()) {
        SetBtnOnClick(FindWidget<engine::Button>(name), [self = Weak<UITipWin>(), action] {
            if (UITipWin* dialog = self.Get()) (dialog->*action)();
        });
    };
    bind("mBtnPlay", &UITipWin::BtnPlay);
    bind("BtnClose", &UITipWin::BtnClose);
}

void UITipWin::Update() {
    // Repeated in every update, so a turned screen or a changed banner is picked up while the
    // dialog is open.
    FitToScreen();
    UIFloatDialog::Update();
}

void UITipWin::FitToScreen() {
    engine::Node* fit = node().Find("Fit");
    if (!fit) return;
    const bool landscape = app().screen().isLandscape();
    // The trophy stands over the panel's top edge: the panel sits a little low to keep it on screen.
    float scale = landscape ? kLandscapeFit : 1.f;
    float y = landscape ? kLandscapeDrop : 0.f;
    // A landscape screen has no room below the panel: under a bottom banner it shrinks into the
    // room above the ad, which would otherwise cover the play button.
    if (landscape) {
        const float height = node().rect().height;
        const float share = UIGame::ShareAboveBanner(height);
        scale *= share;
        // Shrinking alone would leave the panel centred on the whole screen, partly behind the ad,
        // so it also moves up by half the lost height. At height 1000 and share 0.8 the old offset
        // is scaled by 0.8 and 100 is added.
        y = y * share + (1 - share) * height / 2;
    }
    fit->SetLocalScale({scale, scale, 1});
    fit->SetAnchoredPosition({0, y});
}

// ---- show

void UITipWin::BeforeShow() {
    // Fitted before the first update as well, so the dialog does not appear at the wrong size.
    FitToScreen();
    // The last close may have shrunk the box to nothing.
    if (engine::Node* box = mBox.Get()) box->SetLocalScale({1, 1, 1});
    if (UIControl* router = UIControl::gUIControl()) {
        // PayMilestone and HasGiftsToShow read these two lists, so they must be set before the
        // sequence starts. Without a router they are left as they were.
        coinGiftList = router->tipWinCoinGiftList;
        themeIndexList = router->tipWinThemeGiftList;
    }
    auto* statistics = data::DataStatistics::Instance();
    SetText(textCoin, std::to_string(statistics ? statistics->CoinNum() : 0));

    const table::GameScore* score = table::ShareData::Get().gameScore;
    // Prepares a counter without starting it; ShowSequence starts each in turn. With no score
    // object the targets are 0.
    auto setUp = [](const engine::WeakRef<UIIncText>& ref, UIIncText::Types type, int target) {
        UIIncText* counter = ref.Get();
        if (!counter) return;
        counter->ResetValue();
        counter->textType = type;
        counter->targetValue = target;
    };
    setUp(textScore, UIIncText::Types::numeric, score ? score->GetScore() : 0);
    setUp(textMoves, UIIncText::Types::numeric, score ? score->GetStep() : 0);
    setUp(textTime, UIIncText::Types::time, score ? int(score->GetTime()) : 0);

    if (auto* setting = data::DataSetting::Instance())
        SetText(textDoneBtn,
                setting->GetTextByKey(IsDailyMode() ? "TIP_WIN_BUTTON_DONE" : "TIP_WIN_BUTTON_PLAY"));
    UIControl::PlayAudio("g_victory");
    StartPokerDown();
    StartRoutine(ShowSequence());
}

void UITipWin::StartPokerDown() {
    engine::Node* layer = node().Find("Fx");
    if (!layer) return;
    for (int suit = 1; suit <= kSuits; ++suit) UIPokerDown::Create(*layer, suit);
}

engine::Routine UITipWin::ShowSequence() {
    co_await engine::Wait(0.4f);
    // The counters run one after another, each given its full 0.6 seconds before a pause. The
    // order is score, time, moves, and the records appear 0.4 + 3 * 0.6 + 0.2 + 0.2 + 0.7 = 3.3
    // seconds after the start.
    for (const auto* counter : {&textScore, &textTime, &textMoves}) {
        // The pointer is fetched when needed and not kept across a wait, because the widget could
        // go away in between.
        if (UIIncText* c = counter->Get()) c->StartCount(kCountSeconds);
        co_await engine::Wait(kCountSeconds);
        co_await engine::Wait(counter == &textMoves ? 0.7f : 0.2f);
    }
    const UIIncText* scoreText = textScore.Get();
    bool newRecord = false, newDailyRecord = false;
    ShowRecords(scoreText ? scoreText->targetValue : 0, newRecord, newDailyRecord);
    // A score that beats both records shows only the overall one.
    if (newRecord) {
        SetActive(mRecord, true);
        co_await engine::Wait(0.4f);
    } else if (newDailyRecord) {
        SetActive(mDayRecord, true);
        co_await engine::Wait(0.4f);
    } else {
        co_await engine::Wait(0.2f);
    }
    if (HasGiftsToShow()) {
        if (engine::TweenAnimation* gift = animDailyGift.Get()) {
            gift->node().SetActive(true);
            gift->DOPlayForward();
        }
        // Waits for the whole gift step, so the play button comes in after the count and bar have
        // finished.
        co_await GiftProgress();
    } else {
        if (engine::TweenAnimation* gift = animDailyGift.Get()) gift->node().SetActive(false);
        // With the gift panel hidden, the play button is moved to its place for that layout.
        if (engine::TweenAnimation* play = animNewGame.Get())
            play->node().SetLocalPosition({0, kNoGiftButtonY, 0});
    }
    // Has to follow GiftProgress, where PayMilestone sets this callback if a theme was won.
    RunOnce(showSkinCallback);
    co_await engine::Wait(0.1f);
    PlayForward(animNewGame);
    if (AdIcon* icon = AdIcon::On(uiGiftIcon.Get())) icon->ShowAdIcon();
    sequenceDone_ = true;
}

void UITipWin::ShowRecords(int score, bool& newRecord, bool& newDailyRecord) {
    auto* statistics = data::DataStatistics::Instance();
    if (!statistics) return;
    // Both records are submitted before the labels are filled, so the texts can include this
    // game's score.
    newRecord = statistics->SetRecord(score);
    newDailyRecord = statistics->SetDailyRecord(score);
    SetText(textRecord, std::to_string(statistics->AllRecordScore()));
    SetText(textDailyRecord, std::to_string(statistics->DailyRecordScore()));
    PlayForward(animTextRecord);
    PlayForward(animTextDayRecord);
}

// ---- the gifts of the day

bool UITipWin::HasGiftsToShow() const {
    // Coins are gifts too: with every daily theme won, today's plan still pays coins.
    const std::vector<int>* themes = DailyThemeList();
    // Empty theme and coin lists together mean no gift step at all, and then this win is not
    // counted towards the day either.
    if (themes && !themes->empty()) return true;
    return std::any_of(coinGiftList.begin(), coinGiftList.end(), [](int coins) { return coins > 0; });
}

int UITipWin::CountTodaysWin() const {
    auto* user = data::DataGameUser::Instance();
    // Without user data the win counts as the first of the day, which is below the first milestone
    // and pays nothing.
    if (!user) return 1;
    // A reference, so that a negative stored count is put back to 0 in the save itself before
    // SetOneDayTimes works on it.
    int& stored = user->dataDailyGiftSave.oneDayTimes;
    if (stored < 0) {
        engine::Log::Warning("UITipWin: ignored win count " + std::to_string(stored));
        stored = 0;
    }
    user->SetOneDayTimes();
    return user->dataDailyGiftSave.oneDayTimes;
}

engine::Routine UITipWin::GiftProgress() {
    // Set before counting and paying, so a close during the animation below does not count the win
    // a second time.
    giftCounted_ = true;
    const int wins = CountTodaysWin();
    // Paid before the animation starts: closing halfway through the bar loses nothing.
    PayMilestone(wins);
    const int milestone = NextMilestone(wins);
    SetActive(mDailyGift1, wins < kLastGiftWin + 1);
    SetActive(mDailyGift2, wins > kLastGiftWin);
    if (wins <= kLastGiftWin) {
        // Starts at the count before this win and ends on the new one. For 7 wins the text goes
        // from 6 / 10 to 7 / 10, while the bar starts at 0.6 and grows by 0.1 / 10 = 0.01 a step.
        ShowGiftCount(wins - 1, milestone);
        engine::Image* bar = imgBar.Get();
        if (bar) bar->SetFillAmount(float(wins - 1) / float(milestone));
        co_await engine::Wait(0.2f);
        for (int i = 1; i <= kGiftSteps; ++i) {
            if (engine::Image* b = imgBar.Get())
                b->SetFillAmount((float(wins - 1) + 0.1f * float(i)) / float(milestone));
            co_await engine::Wait(kGiftStepSeconds);
        }
        ShowGiftCount(wins, milestone);
        co_return;
    }
    // Past the last gift of the day there is no bar to fill; the theme at the front of the daily
    // list is previewed instead. With no theme left, or an invalid number, the picture stays as it
    // is.
    const std::vector<int>* themes = DailyThemeList();
    if (themes && !themes->empty())
        if (engine::Image* thumbnail = imgNextDailyGift.Get())
            if (std::string name = ThumbnailName(themes->front()); !name.empty()) thumbnail->SetSprite(name);
}

void UITipWin::ShowGiftCount(int wins, int milestone) {
    SetText(textDailyCount, std::to_string(wins) + " / " + std::to_string(milestone));
}

void UITipWin::PayMilestone(int wins) {
    // Exact matches, not "at least": the count must pass through here once per win, or a milestone
    // would be missed or paid again.
    if (wins != 5 && wins != 10 && wins != 15) return;
    // 5, 10 and 15 wins use slots 0, 1 and 2 of the theme and coin plans.
    const std::size_t slot = std::size_t(wins / 5 - 1);
    UIControl* router = UIControl::gUIControl();
    std::vector<int>* themes = DailyThemeList();
    if (router && themes && !themes->empty() && slot < themeIndexList.size()) {
        const int theme = themeIndexList[slot];
        if (theme >= 1 && theme <= kThemeCount) {
            router->RemoveDailyListItem(theme);
            // The plan and the daily list hold theme numbers, while unlocking and the new-skin
            // dialog take the index, one less.
            if (auto* setting = data::DataSetting::Instance()) setting->SetUnLockTheme(theme - 1);
            engine::Log::Info("UITipWin gift " + std::to_string(wins) + ": theme " + std::to_string(theme));
            // Only stored here, since the new-skin dialog should not cover the gift animation. It
            // captures just the number, so it can still run once this dialog has closed.
            showSkinCallback = [theme] {
                if (UIControl* r = UIControl::gUIControl()) r->ShowTipNewSkin(theme - 1, true);
            };
        } else {
            engine::Log::Warning("UITipWin: ignored theme number " + std::to_string(theme));
        }
    }
    // Coins are paid whether or not a theme was; a plan too short for this slot counts as 0.
    const int coins = slot < coinGiftList.size() ? coinGiftList[slot] : 0;
    engine::Log::Info("UITipWin gift " + std::to_string(wins) + ": " + std::to_string(coins) + " coins");
    if (auto* statistics = data::DataStatistics::Instance()) statistics->SetCoin(coins);
}

// ---- buttons and close

void UITipWin::BtnPlay() {
    // During the closing animation a second tap would end the game or ask for an ad again.
    if (closing_) return;
    UIGame* game = UIGame::gInstance();
    if (IsDailyMode()) {
        if (game) game->SetGameEnd();
        // Set before Close, so that it is in place when the closing ends. It looks the router up
        // only when it runs and needs nothing from this dialog.
        afterCloseCallback = [] {
            if (UIControl* router = UIControl::gUIControl()) router->ShowTipDaily(true);
        };
    } else {
        auto* statistics = data::DataStatistics::Instance();
        // The ad is requested now, but the new game starts only in the callback after the close.
        AdSdkRequests::Current().ShowSmartInterstitial(statistics ? statistics->PlayTimes() : 0, {});
        afterCloseCallback = [] {
            if (UIGame* g = UIGame::gInstance()) {
                g->StartGame();
                g->SetBottomUp();
            }
        };
    }
    Close(true);
}

void UITipWin::BtnClose() {
    if (closing_) return;
    // Read before the game is ended and captured by value, so the callback follows the mode that
    // was played even if the game's mode changes meanwhile.
    const bool daily = IsDailyMode();
    if (UIGame* game = UIGame::gInstance()) game->SetGameEnd();
    afterCloseCallback = [daily] {
        if (daily) {
            if (UIControl* router = UIControl::gUIControl()) router->ShowTipDaily(true);
        } else if (UIGame* g = UIGame::gInstance()) {
            g->SetBottomUp();
        }
    };
    Close(true);
}

void UITipWin::Close(bool /*playAnim*/) {
    if (closing_) return;
    // Set at once rather than in the routine, so both buttons and further calls are refused for
    // the whole animation.
    closing_ = true;
    StartRoutine(CloseSequence());
}

engine::Routine UITipWin::CloseSequence() {
    // Closed before the gift step: the win still counts towards today's gifts, without the show.
    if (!giftCounted_ && HasGiftsToShow()) {
        giftCounted_ = true;
        // May set showSkinCallback, which is why that callback is taken only further down.
        PayMilestone(CountTodaysWin());
    }
    if (engine::Node* box = mBox.Get()) {
        // The wait matches the length of the tween; the base class's close comes after it, so the
        // shrinking is seen in full.
        engine::DOScale(*box, 0.f, kCloseSeconds)->SetEase(engine::Ease::InBack);
        co_await engine::Wait(kCloseSeconds);
    }
    if (UIGame* game = UIGame::gInstance()) {
        // Comes after the early count above, so both hints are refreshed with any gift from this
        // win already paid.
        game->RefreshGameTip();
        game->RefreshThemeTip();
    }
    // A theme won by that early count is still shown, over the next screen.
    pz::Callback<> newTheme = std::move(showSkinCallback);
    // A moved-from callback need not be empty, so it is cleared to keep the theme from being shown
    // twice. The local copy outlasts the close below.
    showSkinCallback = {};
    UIFloatDialog::Close(false);
    if (newTheme) newTheme();
}

}  // namespace screens
