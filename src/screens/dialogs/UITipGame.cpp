#include "screens/dialogs/UITipGame.h"

#include "analytics/SolitaireAnalyics.h"
#include "data/DataGameDaily.h"
#include "data/DataStatistics.h"
#include "engine/App.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/dialogs/DialogServices.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {

void UITipGame::InitWidgets() {
    btnReplay = WeakOf(FindWidget<UIButton>("btnReplay"));
    mDailyTip = WeakOf(FindWidget("mDailyTip"));
    textDailyTipNum = WeakOf(FindWidget<engine::Text>("textDailyTipNum"));
    textAchievementTipNum = WeakOf(FindWidget<engine::Text>("textAchievementTipNum"));
    animPlayButton = WeakOf(FindWidget<engine::TweenAnimation>("BtnPlay"));
    auto bind = [this](const char* name, void (UITipGame::*action)()) {
        SetBtnOnClick(FindWidget<UIButton>(name), [self = Weak<UITipGame>(), action] {
            if (UITipGame* dialog = self.Get()) (dialog->*action)();
        });
    };
    bind("BtnPlay", &UITipGame::BtnPlay);
    bind("BtnDaily", &UITipGame::BtnDaily);
    bind("BtnStatistics", &UITipGame::BtnStatistics);
    bind("btnReplay", &UITipGame::BtnReplay);
}

void UITipGame::AdaptiveScreen() {
    PzView::AdaptiveScreen();  // once: the flag keeps it from running again
}

void UITipGame::BeforeShow() {
    const UIGame* game = UIGame::gInstance();
    const bool playing = game && game->isPlayingGame;
    if (engine::Node* tip = mDailyTip.Get()) {
        auto* daily = data::DataGameDaily::Instance();
        const engine::DateTime today = app().localTime().Today();
        const data::DataDayState* day =
            daily ? daily->GetOneDaySave(today.year, today.month, today.day) : nullptr;
        tip->SetActive(day && day->dayState != data::Define::DayState::isFinish);
    }
    if (UIButton* replay = btnReplay.Get()) replay->interactable = playing;
    if (engine::TweenAnimation* pulse = animPlayButton.Get(); pulse && !playing) pulse->DORestart();
}

void UITipGame::CloseThen(pz::Callback<> then) {
    afterCloseCallback = std::move(then);
    Close(true);
}

void UITipGame::BtnPlay() {
    UIGame* game = UIGame::gInstance();
    // No new game while the table plays by itself: the loss would count for a game that goes on.
    if (game && game->IsAutoPlay()) return;
    auto* statistics = data::DataStatistics::Instance();
    // Only a game left in play is lost; after a win or with an empty table there is none to
    // report, and the count would name a game that already ended (the first game, won).
    if (game && game->isPlayingGame && statistics) {
        // Recording the loss also reports it as the first, second or third game when it is one.
        statistics->LoseBattle(game->isDraw3Card);
        // The play count now includes the game just lost: 1 is the first game.
        if (auto* analytics = pz::SolitaireAnalyics::Instance())
            analytics->GameNumber(statistics->PlayTimes() - 1, "lose");
    }
    DialogServices::Current().ShowSmartInterstitial(statistics ? statistics->AllplayTimes() : 0);
    if (game) {
        game->gameMode = data::Define::GameMode::normal;
        game->RefreshModeText();
    }
    CloseThen([] {
        if (UIGame* screen = UIGame::gInstance()) screen->StartGame();
    });
}

void UITipGame::BtnDaily() {
    CloseThen([] {
        if (UIControl* router = UIControl::gUIControl()) router->ShowTipDaily(true);
    });
}

void UITipGame::BtnStatistics() {
    CloseThen([] {
        if (UIControl* router = UIControl::gUIControl()) router->ShowTipStatistics(true);
    });
}

void UITipGame::BtnReplay() {
    if (const UIGame* game = UIGame::gInstance(); game && game->IsAutoPlay()) return;
    CloseThen([] {
        if (UIGame* screen = UIGame::gInstance()) screen->ReplayGame();
    });
}

}  // namespace screens
