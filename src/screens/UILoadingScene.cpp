/*
 * Runs start-up as one coroutine and then hands over to the game screen. Awake finds the label and
 * the bar, Start launches LoadRoutine, and the routine spreads its work over frames so that the
 * percentage set through SetText can be drawn in between. Order matters: the settings are created
 * before the theme and analytics steps read them, and the statistics before their play count is
 * passed on. FinishLoading ends the routine by showing the game and switching this node off.
 */
#include "screens/UILoadingScene.h"

#include "analytics/SolitaireAnalyics.h"
#include "data/DataGameDaily.h"
#include "data/DataGameUser.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameBoardData.h"
#include "flow/LevelManager.h"
#include "screens/AdPolicy.h"
#include "screens/SoundManager.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"

namespace screens {

namespace {

// Singletons are made on first use; loading makes each one in its own frame.
template <class T>
void Create() {
    static_cast<void>(T::Instance());
}

}  // namespace

bool UILoadingScene::IsShow() const {
    return node().activeInHierarchy();
}

// Either lookup may fail; its reference then stays as it was, and SetText skips an empty one.
void UILoadingScene::Awake() {
    if (engine::Node* text = node().FindDeep("textLoading"))
        if (auto* label = text->GetComponent<engine::Text>()) textLoading = label->Weak<engine::Text>();
    if (engine::Node* fill = node().Find("Progress/Fill"))
        if (auto* image = fill->GetComponent<engine::Image>()) progressFill = image->Weak<engine::Image>();
}

void UILoadingScene::Start() {
    StartRoutine(LoadRoutine());
}

void UILoadingScene::SetText(int percent) {
    if (engine::Text* text = textLoading.Get()) text->SetText(std::to_string(percent) + "%");
    if (engine::Image* fill = progressFill.Get()) fill->SetFillAmount(float(percent) / 100.f);
}

// The router is fetched once and kept across every wait, so it must outlive the routine. Each use
// checks it for null, so loading still runs to its end without one.
engine::Routine UILoadingScene::LoadRoutine() {
    UIControl* router = UIControl::gUIControl();
    Create<flow::GameBoardData>();
    SetText(10);
    Create<data::DataSetting>();
    Create<data::DataGameDaily>();
    co_await engine::NextFrame();
    SetText(15);
    co_await engine::NextFrame();
    SetText(20);
    Create<SoundManager>();
    if (router) router->AttachSoundBus();  // the manager attached itself unconditionally
    co_await engine::NextFrame();
    SetText(30);
    co_await engine::NextFrame();
    SetText(35);
    Create<data::DataGameUser>();
    co_await engine::NextFrame();
    SetText(40);
    Create<data::DataStatistics>();
    co_await engine::NextFrame();
    SetText(45);
    co_await engine::NextFrame();
    SetText(50);
    if (auto* levels = flow::LevelManager::Instance()) levels->Init();
    co_await engine::NextFrame();
    SetText(55);
    // Activated here, still during loading; Show(true) follows only in FinishLoading.
    if (UIGame* game = router ? router->uiGame.Get() : nullptr) game->node().SetActive(true);
    co_await engine::NextFrame();
    SetText(60);
    if (router) {
        router->InitTipWinDailyGift();
        router->InitTipDaily();
    }
    co_await engine::NextFrame();
    SetText(65);
    if (router) router->InitTipTheme();
    co_await engine::NextFrame();
    SetText(75);
    if (router) {
        router->SetBgActive(true);
        const int theme = data::DataSetting::Instance() ? data::DataSetting::Instance()->GetTheme() : 0;
        // With three themes, 0 to 2 pass; -1 or 3 leaves the background as it is.
        if (theme >= 0 && theme < int(router->themeList.size()))
            router->SetThemeBg(router->themeList[std::size_t(theme)][2]);
    }
    co_await engine::NextFrame();
    SetText(78);
    // The lambda captures nothing and looks the setting up on each call, so it answers with the
    // value of that moment, and false without settings.
    AdPolicy::Current().Init(router ? router->canvasAd.Get() : nullptr, [] {
        const auto* setting = data::DataSetting::Instance();
        return setting && setting->GetNotification();
    });
    // The game's own events, right after the library (and with it the analytics providers) started.
    if (auto* analytics = pz::SolitaireAnalyics::Instance()) {
        const auto* statistics = data::DataStatistics::Instance();
        const auto* setting = data::DataSetting::Instance();
        // The second argument is 3 only when settings exist and GetGameCardNum() is false or zero;
        // without settings it is 1.
        analytics->Init(statistics ? statistics->PlayTimes() : 0,
                        setting && !setting->GetGameCardNum() ? 3 : 1);
    }
    co_await engine::NextFrame();
    SetText(79);
    co_await engine::NextFrame();
    // No work is left here: twenty frames count from 80 to 99, and 100 is never shown.
    for (int percent = 80; percent < 100; ++percent) {
        SetText(percent);
        co_await engine::NextFrame();
    }
    FinishLoading();
}

void UILoadingScene::FinishLoading() {
    UIControl* router = UIControl::gUIControl();
    if (UIGame* game = router ? router->uiGame.Get() : nullptr) {
        // Set before Show(true), so the callback is already in place when the game screen is
        // shown.
        game->afterShowCallback = [] { AdPolicy::Current().ShowUpgradeDialog(); };
        game->Show(true);
    }
    // The new day's pop-up, made by the new-day routine, opens over the game screen.
    if (router && router->uiTipDailyGift.Get()) router->ShowTipDailyGift(true);
    node().SetActive(false);
    engine::Log::Info("Load MainScene Complete!");
}

}  // namespace screens
