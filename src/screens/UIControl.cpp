/*
 * Connects the screens with their layers, pop-ups and theme tables. Awake finds and scales the
 * canvases, registers the instance and builds the theme lists; Start derives the cost table from
 * those lists. Pop-ups are held in weak fields: ShowTip creates one on demand and refuses while
 * its field still resolves, whereas the theme, calendar and daily gift dialogs are made hidden by
 * an InitTip method and opened later. The theme lists hold numbers counted from 1 while saved
 * themes are indices counted from 0, so conversions by one recur.
 */
#include "screens/UIControl.h"

#include <algorithm>

#include "data/DataGameUser.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/audio/SoundBus.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "screens/SoundManager.h"
#include "screens/UIGame.h"
#include "screens/UILoadingScene.h"
#include "screens/UISpritePool.h"
#include "screens/dialogs/DialogTemplate.h"
#include "screens/dialogs/PzQuitWindow.h"
#include "screens/dialogs/UIFloatDialog.h"
#include "screens/dialogs/UITipGetGift.h"
#include "screens/dialogs/UITipNoMoreMove.h"
#include "screens/dialogs/UITipStatistics.h"
#include "screens/dialogs/UITipNewSkin.h"
#include "screens/dialogs/UITipNewSkinVideoGet.h"
#include "screens/dialogs/UITipTheme.h"
#include "screens/dialogs/UITipThemeAbout.h"
#include "screens/dialogs/UITipDaily.h"
#include "screens/dialogs/UITipDailyGift.h"

namespace screens {
namespace {

// Kept as a service of the app, so the router is looked up through the current app. The reference
// is weak: it does not keep the router alive, and gUIControl answers null once the router is gone.
struct Registry {
    engine::WeakRef<UIControl> instance;
};

// Theme numbers counted from 1. The order matters, because InitTipWinDailyGift takes its gifts
// from the front of what remains.
constexpr int kDailyThemes[] = {41, 42, 43, 39, 32, 40, 7, 34, 37, 2, 6, 16, 18, 20, 21, 23, 25, 26, 29, 30};
constexpr int kUselessThemes[] = {12, 13, 14, 15};

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

UIControl* UIControl::gUIControl() {
    engine::App* app = engine::App::Current();
    return app ? app->Service<Registry>().instance.Get() : nullptr;
}

// Below 0.5625 the rate stays 1. From there it grows with the aspect up to kMaxRate: 0.6 gives
// about 1.07, while 0.75 would give 1.33 and is held at 1.2.
float UIControl::RateFor(float aspect) {
    if (IsMatchWidth(aspect)) return 1;
    return std::min(aspect / kNarrowAspect, kMaxRate);
}

// Static, so it works without a router. The saved setting decides, not mAudioSound, and with no
// settings object the clip is dropped as if sound were off.
void UIControl::PlayAudio(const std::string& clipname) {
    auto* setting = data::DataSetting::Instance();
    if (!setting || !setting->GetGameSound()) return;
    engine::Log::Debug("PlayAudio " + clipname);
    if (auto* sound = SoundManager::Instance()) sound->PlaySound(clipname);
}

// Replaces the player that SoundManager::Awake installed, which does not look at the sound
// setting. Called before that Awake, it would itself be replaced.
void UIControl::AttachSoundBus() {
    app().Service<engine::SoundBus>().SetPlayer([](const std::string& name) { PlayAudio(name); });
}

void UIControl::Awake() {
    // ScaleLayers works on the references stored here, so the search comes first.
    FindLayers();
    ScaleLayers();
    app().Service<Registry>().instance = Weak<UIControl>();
    UISpritePool::Instance()->LoadSomeImage();
    SetThemeList();
}

void UIControl::OnDestroy() {
    auto& registry = app().Service<Registry>();
    // Another router may have registered since, so the entry is cleared only if it still points
    // here.
    if (registry.instance.Get() == this) registry.instance = {};
}

void UIControl::FindLayers() {
    auto find = [this](std::string_view name) {
        engine::Node* found = node().Find(name);
        if (!found) engine::Log::Warning("UIControl: no layer " + std::string(name));
        return found ? found->Weak() : engine::WeakRef<engine::Node>{};
    };
    canvas = find("Canvas");
    canvasFloat = find("CanvasFloat");
    canvasAd = find("CanvasAd");
    bgParent = find("CanvasBg/BgParent");
    if (engine::Node* layer = canvas.Get()) {
        if (engine::Node* game = layer->Find("UIGame")) uiGame = game->GetComponent<UIGame>()->Weak<UIGame>();
        if (engine::Node* loading = layer->Find("UILoading"))
            if (auto* scene = loading->GetComponent<UILoadingScene>())
                uiLoading = scene->Weak<UILoadingScene>();
    }
}

void UIControl::ScaleLayers() {
    const engine::Screen& screen = app().screen();
    // A height of zero counts as 1, which keeps the division defined.
    const float aspect = float(screen.width) / float(std::max(1, screen.height));
    isMatchWidth = IsMatchWidth(aspect);
    Rate = RateFor(aspect);
    // A screen narrower than 9:16 is fitted by its width, any other by its height. CanvasBg is not
    // in this list; UIGame chooses its match.
    for (auto* layer : {canvas.Get(), canvasFloat.Get(), canvasAd.Get()})
        if (layer)
            if (auto* scaler = layer->GetComponent<engine::CanvasScaler>())
                scaler->SetMatchWidthOrHeight(isMatchWidth ? 0.f : 1.f);
}

void UIControl::Start() {
    if (UILoadingScene* loading = uiLoading.Get()) loading->node().SetActive(true);
    InitCostList();
    // UIGame::AfterShow reads the isNewDay flag set in this callback when the game screen is first
    // shown.
    if (auto* user = data::DataGameUser::Instance())
        user->RunNewDayRoutine([this, user] {
            isNewDay = true;
            // The very first launch deals the first game at once: the new day's pop-up waits for the
            // player's next day rather than covering it.
            if (user->dataGameUserSave.dayTime > 1) InitTipDailyGift();
        });
    // Copies the saved switches into the two flags; without settings both keep their default, on.
    if (auto* setting = data::DataSetting::Instance()) {
        SetGameSound(setting->GetGameSound());
        SetGameMusic(setting->GetGameMusic());
    }
}

void UIControl::OnApplicationPause(bool paused) {
    if (paused) SaveGame();
}

// Saves only a game the player is in the middle of. During auto-play, after a win or with no game
// in play, the stored game stays as it is.
void UIControl::SaveGame() {
    UIGame* game = uiGame.Get();
    if (!game || game->IsAutoPlay() || game->isWin || !game->isPlayingGame) return;
    game->SaveGame();
}

// ---- pop-ups

UIFloatDialog* UIControl::ShowTip(engine::WeakRef<UIFloatDialog>& field, const std::string& templateName,
                                  bool playAni, const pz::Callback<UIFloatDialog&>& setup) {
    if (field.Get()) return nullptr;  // already open: never duplicated
    engine::Node* layer = canvasFloat.Get();
    if (!layer) return nullptr;
    UIFloatDialog* dialog = UIDialog::Create<UIFloatDialog>(*layer, templateName);
    // A template that yields no dialog leaves the field empty, so a later request tries again.
    if (!dialog) return nullptr;
    // The field is filled before setup and Show run, so a second request made from inside either
    // finds the dialog already open.
    field = dialog->Weak<UIFloatDialog>();
    if (setup) setup(*dialog);
    dialog->Show(playAni);
    return dialog;
}

// Unlike ShowTip, this returns an existing dialog instead of refusing, so the InitTip methods can
// run their set-up again on the same one.
UIFloatDialog* UIControl::CreateHidden(engine::WeakRef<UIFloatDialog>& field,
                                       const std::string& templateName) {
    if (field.Get()) return field.Get();
    engine::Node* layer = canvasFloat.Get();
    if (!layer) return nullptr;
    UIFloatDialog* dialog = UIDialog::Create<UIFloatDialog>(*layer, templateName);
    if (!dialog) return nullptr;
    dialog->node().SetActive(false);
    field = dialog->Weak<UIFloatDialog>();
    return dialog;
}

void UIControl::ShowTipOption(bool playAni) {
    ShowTip(uiTipOption, "UITipOption", playAni);
}
void UIControl::ShowTipRate(bool playAni) {
    ShowTip(uiTipRate, "UITipRate", playAni);
}
void UIControl::ShowTipGetGift(int reward, pz::Callback<> closecallback, bool playAni) {
    // Capturing by reference is enough, because ShowTip runs the setup before it returns. If the
    // dialog is already open the setup does not run, and this reward and callback are dropped.
    ShowTip(uiTipGetGift, "UITipGetGift", playAni, [&](UIFloatDialog& dialog) {
        auto* gift = dynamic_cast<UITipGetGift*>(&dialog);
        if (!gift) return;
        gift->SetGiftText(reward);
        gift->SetCloseCallback(std::move(closecallback));
    });
}
void UIControl::ShowTipVideoOpen(bool playAni) {
    ShowTip(uiTipVideoOpen, "UITipVideoOpen", playAni);
}
void UIControl::ShowTipVideoUnavailable(bool playAni) {
    ShowTip(uiTipVideoUnavailable, "UITipVideoUnavailable", playAni);
}
void UIControl::ShowTipGetCoins(bool playAni) {
    ShowTip(uiTipGetCoins, "UITipGetCoins", playAni);
}
// Creates nothing: InitTipDailyGift must have made the dialog, otherwise a log line is the only
// result. An empty daily list shows nothing either.
void UIControl::ShowTipDailyGift(bool playAni) {
    if (dailyThemeList.empty()) return;
    UIFloatDialog* dialog = uiTipDailyGift.Get();
    if (!dialog) {
        engine::Log::Info("not init UITipDailyGift");
        return;
    }
    dialog->Show(playAni);
}
void UIControl::ShowTipDailyGuide(bool playAni) {
    ShowTip(uiTipDailyGuide, "UITipDailyGuide", playAni);
}
void UIControl::ShowTipNoMoreMove(bool canUse, bool playAni, bool canRewind, bool provenLost) {
    ShowTip(uiTipNoMoreMove, "UITipNoMoreMoveVideoGet", playAni,
            [canUse, canRewind, provenLost](UIFloatDialog& dialog) {
                if (auto* offer = dynamic_cast<UITipNoMoreMove*>(&dialog)) {
                    offer->canUseMagicWand = canUse;
                    offer->canRewind = canRewind;
                    offer->provenLost = provenLost;
                }
            });
}
void UIControl::ShowTipGame(bool playAni) {
    ShowTip(uiTipGame, "UITipGame", playAni);
}
void UIControl::ShowTipWin(bool playAni) {
    ShowTip(uiTipWin, "UITipWin", playAni);
}
void UIControl::ShowTipLanguage(bool playAni) {
    ShowTip(uiTipLanguage, "UITipLanguage", playAni);
}
void UIControl::ShowTipStatistics(bool playAni) {
    ShowTip(uiTipStatistics, "UITipStatistics", playAni);
}
void UIControl::ShowTipStatisticsSure(bool playAni) {
    ShowTip(uiTipStatisticsSure, "UITipStatisticsSure", playAni);
}
// ---- theme pop-ups

void UIControl::ShowTipNewSkin(int themeindex, bool playAni) {
    ShowTip(uiTipNewSkin, "UITipNewSkin", playAni, [themeindex](UIFloatDialog& dialog) {
        if (auto* tip = dynamic_cast<UITipNewSkin*>(&dialog)) tip->SetThemeIndex(themeindex);
    });
}
void UIControl::ShowTipNewSkinVideoGet(int themeindex, pz::Callback<> watchCallback, bool playAni) {
    // As with the gift dialog, the callback is moved in only when a new dialog is created.
    ShowTip(uiTipNewSkinVideoGet, "UITipNewSkinVideoGet", playAni, [&](UIFloatDialog& dialog) {
        if (auto* tip = dynamic_cast<UITipNewSkinVideoGet*>(&dialog)) {
            tip->watchCallback = std::move(watchCallback);
            tip->SetThemeIndex(themeindex);
        }
    });
}
void UIControl::ShowTipThemeAbout(int theme, bool playAni) {
    ShowTip(uiTipThemeAbout, "UITipThemeAbout", playAni, [theme](UIFloatDialog& dialog) {
        if (auto* tip = dynamic_cast<UITipThemeAbout*>(&dialog)) tip->SetMode(theme);
    });
}
// Opens only what InitTipTheme has made; before that the request does nothing. ShowTipDaily
// depends on InitTipDaily in the same way.
void UIControl::ShowTipTheme(bool playAni) {
    if (UIFloatDialog* dialog = uiTipTheme.Get()) dialog->Show(playAni);
}
void UIControl::ShowTipDaily(bool playAni) {
    if (UIFloatDialog* dialog = uiTipDaily.Get()) dialog->Show(playAni);
}

// A repeated call finds the same dialog and fills its items again.
void UIControl::InitTipTheme() {
    if (auto* tip = dynamic_cast<UITipTheme*>(CreateHidden(uiTipTheme, "UITipTheme"))) tip->InitThemeItems();
}
void UIControl::InitTipDaily() {
    if (auto* calendar = dynamic_cast<UITipDaily*>(CreateHidden(uiTipDaily, "UITipDaily"))) calendar->Build();
}

void UIControl::InitTipDailyGift() {
    if (dailyThemeList.empty() || uiTipDailyGift.Get()) return;
    engine::Node* layer = canvasFloat.Get();
    if (!layer) return;
    if (auto* dialog = UIDialog::Create<UITipDailyGift>(*layer, "UITipDailyGift")) {
        uiTipDailyGift = dialog->Weak<UIFloatDialog>();
        dialog->Init();
        // Made during start-up: it waits, hidden, until loading ends, so it never covers the loading
        // screen and opens over the game screen like any pop-up.
        dialog->node().SetActive(false);
    }
}

// Fills three gift slots: themes first, coins in the rest, with 0 marking a slot that a theme
// takes. With only theme 30 left the lists become {30} and {0, 80, 300}.
void UIControl::InitTipWinDailyGift() {
    const std::size_t n = dailyThemeList.size();
    tipWinThemeGiftList.assign(dailyThemeList.begin(),
                               dailyThemeList.begin() + std::ptrdiff_t(std::min<std::size_t>(n, 3)));
    if (n == 0)
        tipWinCoinGiftList = {50, 120, 300};
    else if (n == 1)
        tipWinCoinGiftList = {0, 80, 300};
    else if (n == 2)
        tipWinCoinGiftList = {0, 0, 300};
    else
        tipWinCoinGiftList = {0, 0, 0};
}

// UIGame::FinishDailyChallenge raises the flags in separate calls and passes false for the others,
// so a false argument must leave an earlier flag standing. The calendar must exist already.
void UIControl::SetTipDailyState(bool showFinishAni, bool showChest, bool isWinDaily) {
    auto* calendar = dynamic_cast<UITipDaily*>(uiTipDaily.Get());
    if (!calendar) {
        engine::Log::Error("uiTipDaily == null");
        return;
    }
    // Only ever sets: the calendar clears each flag when it has used it.
    if (showFinishAni) calendar->showFinishAni = true;
    if (showChest) calendar->showChest = true;
    if (isWinDaily) calendar->isWinDaily = true;
}

// Only a statistics dialog that exists now needs new figures; with none there is nothing to
// redraw.
void UIControl::RefreshAfterResetData() {
    if (auto* statistics = dynamic_cast<UITipStatistics*>(uiTipStatistics.Get())) statistics->SetText();
}

void UIControl::ShowQuitWindow() {
    engine::Node* layer = canvasAd.Get();
    if (!layer) return;
    std::vector<PzQuitWindow*> open;
    layer->GetComponentsInChildren<PzQuitWindow>(open);
    // A window already being destroyed does not count as open, so the question can be asked again
    // while the old one goes.
    for (PzQuitWindow* window : open)
        if (!window->node().isDestroying()) return;
    if (PzQuitWindow* window = PzFloatDialog::Create<PzQuitWindow>(*layer)) window->Show(false);
}

// ---- themes

void UIControl::SetThemeList() {
    // The lists build on each other: the daily list loses the unlocked themes first, and the login
    // list then takes what is neither daily nor unlocked.
    uselessThemeList.assign(std::begin(kUselessThemes), std::end(kUselessThemes));
    themeList.clear();
    for (int number = 1; number <= kThemeCount; ++number) {
        // Themes 1 to 5 and 11 to 15 are kind 1, the others kind 2; UIGame::SetCardSkin turns the
        // kind into a face style. Theme 12 gives {1, 12, 12}.
        const int kind = (number <= 5 || (number >= 11 && number <= 15)) ? 1 : 2;
        themeList.push_back({kind, number, number});
    }
    std::vector<int> unlocked;
    if (auto* setting = data::DataSetting::Instance()) unlocked = setting->GetUnLockTheme();
    dailyThemeList.assign(std::begin(kDailyThemes), std::end(kDailyThemes));
    // Unlocked index 40 removes theme number 41.
    for (int index : unlocked) std::erase(dailyThemeList, index + 1);
    engine::Log::Info("dailyThemeList.Count " + std::to_string(dailyThemeList.size()));
    loginThemeList.clear();
    // Theme 1 is left out. With nothing unlocked the list starts 3, 4, 5, 8, since 2, 6 and 7 are
    // daily. The hidden numbers 12 to 15 are not filtered here.
    for (int number = 2; number <= kThemeCount; ++number)
        if (!Contains(dailyThemeList, number) && !Contains(unlocked, number - 1))
            loginThemeList.push_back(number);
    DropHiddenNewThemes();
}

void UIControl::DropHiddenNewThemes() {
    auto* setting = data::DataSetting::Instance();
    if (!setting) return;
    // The loop walks a copy, so RemoveNewTheme cannot disturb it.
    const std::vector<int> fresh = setting->GetNewThemeList();
    for (int index : fresh) {
        if (!Contains(uselessThemeList, index + 1)) continue;
        engine::Log::Warning("new theme " + std::to_string(index) + " ignored (hidden theme)");
        setting->RemoveNewTheme(index);
    }
}

void UIControl::SetNewTheme() {
    auto* setting = data::DataSetting::Instance();
    if (!setting) return;
    // In numbers counted from 1 these are themes 36 to 44, the last nine.
    for (int index = 35; index <= 43; ++index) setting->SetNewTheme(index);
}

// Entry r describes theme number r + 1. With nothing unlocked the table starts 3, 1, 2: theme 1 is
// in neither list, theme 2 is daily and theme 3 is in the login list. Later changes to the lists
// reach the table only when this runs again.
void UIControl::InitCostList() {
    themeCostList.clear();
    for (int number = 1; number <= kThemeCount; ++number)
        themeCostList.push_back(Contains(dailyThemeList, number)   ? 1
                                : Contains(loginThemeList, number) ? 2
                                                                   : 3);
}

// A rank outside the table answers 3, and so does a call made before InitCostList.
int UIControl::GetCostByRank(int rank) const {
    return rank >= 0 && rank < int(themeCostList.size()) ? themeCostList[std::size_t(rank)] : 3;
}

// Despite the parameter's name, this takes a theme number as the list holds it, not a saved index.
void UIControl::RemoveDailyListItem(int index) {
    std::erase(dailyThemeList, index);
}

void UIControl::SetThemeBg(int index) {
    engine::Node* parent = bgParent.Get();
    if (!parent) return;
    // The old background goes first, so bg refers to one node at most; if none can be made, bg
    // ends up empty.
    if (engine::Node* old = bg.Get()) old->Destroy();
    engine::Node* created = UISpritePool::getBgByIndex(*parent, index);
    bg = created ? created->Weak() : engine::WeakRef<engine::Node>{};
}

void UIControl::SetBgActive(bool isactive) {
    if (engine::Node* parent = bgParent.Get()) parent->SetActive(isactive);
}

// Hidden dialogs made in advance and dialogs already being destroyed do not count as open. A
// missing layer gives an empty list, the same answer as a layer with nothing open.
std::vector<PzView*> UIControl::OpenDialogsUnder(const std::string& layerName) const {
    std::vector<PzView*> open;
    engine::Node* layer = node().Find(layerName);
    if (!layer) return open;
    std::vector<PzView*> views;
    layer->GetComponentsInChildren<PzView>(views);
    for (PzView* view : views)
        if (view->isActiveAndEnabled() && !view->node().isDestroying()) open.push_back(view);
    return open;
}

}  // namespace screens
