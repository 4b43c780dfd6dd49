/*
 * Runs the game screen: it starts and ends games, feeds the score bar, passes the buttons on to
 * the controller or the router, and reacts to moves, wins and screen changes. Start puts a
 * GameController on the card table; DelayedSetup initialises it at the end of the frame and only
 * then listens for moves. Game logic, score and cards are reached through that controller, and a
 * missing one is treated as no game. Each move message leads to OnCardMove, which ends in the win
 * sequence or in the test for a stuck game. A change of shape goes through Relayout, which spreads
 * its work over fixed steps.
 */
#include "screens/UIGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/SolitaireAnalyics.h"
#include "data/DataGameDaily.h"
#include "data/DataGameUser.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "flow/GameController.h"
#include "flow/GameLogic.h"
#include "flow/GameTableEvents.h"
#include "flow/PlayerManager.h"
#include "flow/TableSize.h"
#include "flow/TableTools.h"
#include "messages/EventManager.h"
#include "screens/UIControl.h"
#include "screens/UISpritePool.h"
#include "screens/dialogs/DialogServices.h"
#include "screens/dialogs/UITipTheme.h"
#include "screens/dialogs/WidgetRef.h"
#include "table/AutoComplete.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace screens {
namespace {

// Lets gInstance find the screen through the current app without keeping it alive.
struct Registry {
    engine::WeakRef<UIGame> instance;
};

}  // namespace

UIGame* UIGame::gInstance() {
    engine::App* app = engine::App::Current();
    return app ? app->Service<Registry>().instance.Get() : nullptr;
}

// ---- creation and set-up

void UIGame::Awake() {
    // From here on gInstance finds this screen, also for code that UIDialog::Awake runs.
    app().Service<Registry>().instance = Weak<UIGame>();
    UIDialog::Awake();
    flow::TableTools::SetDragThresholdAndFrameRate(60);
    ClearData();
}

// The listeners were added with a plain this, so they must go with the screen; a message sent
// later would otherwise call into a destroyed object.
void UIGame::OnDestroy() {
    if (auto* events = flow::EventManager::Instance()) {
        events->RemoveListener(flow::MsgType::Game_Card_Move, moveListener_);
        events->RemoveListener(flow::MsgType::UI_MagicWand_VideoUse, wandListener_);
        events->RemoveListener(flow::MsgType::UI_MagicWand_Use, wandUseListener_);
    }
}

// The references are weak, so a widget that is missing or destroyed reads as null and its users
// skip it. Only nodes looked up through the lambda log a warning when they are missing.
void UIGame::InitWidgets() {
    auto node = [this](std::string_view name) {
        engine::Node* found = FindWidget(name);
        if (!found) engine::Log::Warning("UIGame: no widget " + std::string(name));
        return found ? found->Weak() : engine::WeakRef<engine::Node>{};
    };
    panelTrans = node("Panel");
    cardTable_ = node("CardTable");
    topBar_ = node("TopBar");
    bottomBar_ = node("BottomBar");
    toggleButton_ = node("BtnSetBottomUpDown");
    mMask = node("Mask");
    mBtnAutoPlay = node("BtnAutoPlay");
    mToggleUp = node("ToggleUp");
    mToggleDown = node("ToggleDown");
    mThemeTip = node("ThemeTip");
    mGameTip = node("GameTip");
    mBtnUndo = WeakOf(FindWidget<engine::Button>("BtnUndo"));
    textScore = WeakOf(FindWidget<engine::Text>("textScore"));
    textTime = WeakOf(FindWidget<engine::Text>("textTime"));
    textMove = WeakOf(FindWidget<engine::Text>("textMove"));
    textModeName = WeakOf(FindWidget<engine::Text>("textModeName"));
    winnableMark_ = WeakOf(FindWidget<engine::Text>("WinnableMark"));
    animPlayBottom = WeakOf(FindWidget<engine::TweenAnimation>("BtnShowTipGame"));
    // The slide animation sits on the bar itself, so the list gets one entry; the methods that
    // slide the bar walk the whole list.
    if (engine::Node* bar = bottomBar_.Get())
        animsBottom = {WeakOf(bar->GetComponent<engine::TweenAnimation>())};
    BindButtons();
}

// Each click goes through a weak reference, so one delivered after the screen is gone does
// nothing. Passing the action as a member pointer lets one lambda serve all the buttons.
void UIGame::BindButtons() {
    auto bind = [this](const char* name, void (UIGame::*action)()) {
        SetBtnOnClick(FindWidget<engine::Button>(name), [self = Weak<UIGame>(), action] {
            if (UIGame* game = self.Get()) (game->*action)();
        });
    };
    bind("BtnAutoPlay", &UIGame::BtnAutoPlay);
    bind("BtnShowTipGame", &UIGame::BtnShowTipGame);
    bind("BtnTheme", &UIGame::BtnTheme);
    bind("BtnHint", &UIGame::BtnHint);
    bind("BtnUndo", &UIGame::BtnUndo);
    bind("BtnOption", &UIGame::BtnOption);
    bind("BtnSetBottomUpDown", &UIGame::BtnSetBottomUpDown);
    bind("ModeName", &UIGame::BtnShowTipDaily);
}

void UIGame::Start() {
    // The wand listeners can be added at once because their handler tests for a controller and a
    // game. The move listener waits for DelayedSetup.
    if (auto* events = flow::EventManager::Instance())
        wandListener_ = events->AddListener(flow::MsgType::UI_MagicWand_VideoUse,
                                            [this](const flow::Message& m) { OnMagicWandVideoUse(m); });
    // The wand taken without a video lifts the card the same way.
    if (auto* events = flow::EventManager::Instance())
        wandUseListener_ = events->AddListener(flow::MsgType::UI_MagicWand_Use,
                                               [this](const flow::Message& m) { OnMagicWandVideoUse(m); });
    // The controller hears the table's pointer events on the card table, so it lives there.
    if (engine::Node* table = cardTable_.Get()) {
        // A controller already on the table is reused, so no second one is added.
        auto* controller = table->GetComponent<flow::GameController>();
        if (!controller) controller = table->AddComponent<flow::GameController>();
        gameController = controller->Weak<flow::GameController>();
    }
    if (UIControl* router = UIControl::gUIControl()) {
        // These scalers share the reference size set by UpdateReferenceResolution. The
        // background's scaler is kept apart because only its match is changed there.
        canvasList.clear();
        for (auto* layer : {router->canvas.Get(), router->canvasFloat.Get(), router->canvasAd.Get()})
            if (auto* scaler = layer ? layer->GetComponent<engine::CanvasScaler>() : nullptr)
                canvasList.push_back(scaler->Weak<engine::CanvasScaler>());
        if (engine::Node* bgLayer = router->node().Find("CanvasBg"))
            bgCanvas = WeakOf(bgLayer->GetComponent<engine::CanvasScaler>());
    }
    // SetupOrientation passes this value on to TableSize, so it must be settled first.
    myOrientation =
        app().screen().isLandscape() ? flow::MyOrientation::Landscape : flow::MyOrientation::Portrait;
    SetupOrientation();
    StartRoutine(DelayedSetup());
}

void UIGame::SetupOrientation() {
    // The desktop window has no orientation to request; the window's shape is the orientation.
    UpdateReferenceResolution();
    SetupGameTableSize(true);
}

// The order of the steps counts: the controller's Init comes before the game state, the mode and
// the cards are read, and the bars are laid out last.
engine::Routine UIGame::DelayedSetup() {
    co_await engine::WaitEndOfFrame();
    if (auto* players = flow::PlayerManager::Instance()) players->Init();
    flow::GameController* controller = gameController.Get();
    if (!controller) co_return;
    // Set before Init, so a verdict reached during Init is not missed. The weak reference covers a
    // verdict that arrives after the screen is gone.
    controller->onWinnableVerdict = [self = Weak<UIGame>()](flow::Winnable verdict) {
        if (UIGame* game = self.Get()) game->OnWinnableVerdict(verdict);
    };
    controller->Init(IsLandscape());
    const flow::GameState state = controller->GetGameState();
    // If Init leaves a game in progress, the screen takes it up. The draw mode then comes from
    // that game's difficulty rather than from the setting, which may have changed since the deal.
    if (state == flow::GameState::Started || state == flow::GameState::Playing) {
        isPlayingGame = true;
        SetPlayBtnAnim(false);
        isDraw3Card = controller->GetGameDifficulty() == table::ShareData::DIFFICULTY_3;
        CheckForAutoPlay();
    } else {
        SetPlayBtnAnim(true);
    }
    flow::GameLogic* logic = gameLogic();
    gameMode = logic && logic->GetGameType() == flow::GameType::Daily ? data::Define::GameMode::daily
                                                                      : data::Define::GameMode::normal;
    // Added after Init, so OnCardMove cannot run before the controller is set up.
    if (auto* events = flow::EventManager::Instance())
        moveListener_ = events->AddListener(flow::MsgType::Game_Card_Move,
                                            [this](const flow::Message& m) { OnCardMove(m); });
    RefreshModeText();
    // Walks the context's cards, so it has to follow Init.
    SetCardSkin();
    LayoutBars();
}

flow::GameLogic* UIGame::gameLogic() const {
    const flow::GameController* controller = gameController.Get();
    return controller ? controller->gameLogic() : nullptr;
}

// Null exactly when there is no controller, so callers need to test only this pointer. They fetch
// it afresh each time instead of storing it.
table::TableContext* UIGame::tableContext() const {
    flow::GameController* controller = gameController.Get();
    return controller ? &controller->context() : nullptr;
}

// ---- show

void UIGame::BeforeShow() {
    SetBottomUp();
    SetActive(mThemeTip, false);
    SetActive(mGameTip, false);
}

// The login step runs once per screen object, and calls UpdateUmengData only on a day UIControl
// flagged as new. isLogined is set even when there is no router, so the step is not tried again.
void UIGame::AfterShow() {
    if (!isLogined) {
        isLogined = true;
        UIControl* router = UIControl::gUIControl();
        if (router && router->isNewDay)
            if (auto* user = data::DataGameUser::Instance()) user->UpdateUmengData();
    }
    FirstStartGame();
}

// Deals the very first game without a button press. AfterShow calls this at each show, so the
// first-start test has to turn the later calls away.
void UIGame::FirstStartGame() {
    auto* statistics = data::DataStatistics::Instance();
    if (!statistics || !statistics->IsFirstStartGame()) return;
    statistics->SetFirstGameStart();
    StartGame();
}

// Resets what belongs to a single game. isPlayingGame is left alone: StartGame sets it before this
// call and SetGameEnd clears it. The texts hold only until FixedUpdate finds a score to show.
void UIGame::ClearData() {
    if (auto* t = textScore.Get()) t->SetText("0");
    if (auto* t = textMove.Get()) t->SetText("0");
    if (auto* t = textTime.Get()) t->SetText("00:00");
    isWin = false;
    canClick = true;
    canHint = true;
    SetActive(mBtnAutoPlay, false);
    SetActive(mMask, false);
}

// ---- games

void UIGame::StartGame() {
    isPlayingGame = true;
    SetPlayBtnAnim(false);
    ClearData();
    auto* setting = data::DataSetting::Instance();
    // GetGameCardNum answering false means three cards per draw. Without settings the game draws
    // one.
    isDraw3Card = setting && !setting->GetGameCardNum();
    if (auto* analytics = pz::SolitaireAnalyics::Instance())
        analytics->DrawCard(isDraw3Card ? "3card" : "1card");
    // Running hints and unsaved play time belong to the old game, so both are dealt with before
    // NewGame replaces it.
    if (auto* controller = gameController.Get()) controller->StopAllHint();
    if (auto* players = flow::PlayerManager::Instance()) players->SavePlayTime();
    if (flow::GameLogic* logic = gameLogic()) {
        if (gameMode == data::Define::GameMode::daily) {
            auto* daily = data::DataGameDaily::Instance();
            // A daily game is dealt for the date selected in the calendar, or for today when none
            // is selected.
            const auto date = daily ? daily->dataGameDailySave.SelectDateTime() : std::nullopt;
            logic->NewGame(flow::GameType::Daily, date.value_or(app().localTime().Today()));
        } else {
            logic->NewGame(flow::GameType::Normal, app().localTime().Now());
        }
    }
    // WinSequence stops the timer, so a new or replayed game has to start it again.
    if (auto* controller = gameController.Get()) controller->StartTimer();
    RefreshModeText();
}

// Chooses no type, date or draw count, so those of the current game stay. Unlike StartGame it
// leaves isPlayingGame and the pulse untouched.
void UIGame::ReplayGame() {
    ClearData();
    if (flow::GameLogic* logic = gameLogic()) logic->ReplayGame();
    if (auto* controller = gameController.Get()) controller->StartTimer();
}

// Returns the screen to idle: the play button pulses again, and ClearData drops the mask and the
// win flag.
void UIGame::SetGameEnd() {
    isPlayingGame = false;
    SetPlayBtnAnim(true);
    ClearData();
}

void UIGame::SetPlayBtnAnim(bool anim) {
    engine::TweenAnimation* pulse = animPlayBottom.Get();
    if (!pulse) return;
    pulseHeld_ = false;  // a pop-up still open holds the new state again
    if (anim) {
        pulse->DORestart();
        return;
    }
    // The pulse only scales, so the button's place in the bar is its rest position.
    pulse->DOPause();
    // A pause can catch the button in the middle of a pulse, so its scale is put back to 1.
    pulse->node().SetLocalScale({1, 1, 1});
}

void UIGame::RefreshModeText() {
    engine::Text* text = textModeName.Get();
    auto* setting = data::DataSetting::Instance();
    if (!text || !setting) return;
    // The registered screen's mode comes first; this object's own counts only when none is
    // registered.
    UIGame* screen = gInstance();
    const bool daily = (screen ? screen->gameMode : gameMode) == data::Define::GameMode::daily;
    text->SetText(setting->GetTextByKey(daily ? "DAILY" : "CLASSIC"));
}

void UIGame::RefreshThemeTip() {
    SetActive(mThemeTip, false);
}

// Shows the tip while today's challenge is unfinished. A day without a record counts as
// unfinished, and without daily data the tip stays as it is.
void UIGame::RefreshGameTip() {
    auto* daily = data::DataGameDaily::Instance();
    if (!daily) return;
    const engine::DateTime today = app().localTime().Today();
    const data::DataDayState* day = daily->GetOneDaySave(today.year, today.month, today.day);
    SetActive(mGameTip, !day || day->dayState != data::Define::DayState::isFinish);
}

// Polls the score at each fixed step, so moves and undos need not report to the bar. With no score
// object the texts keep what was last written.
void UIGame::FixedUpdate() {
    const table::TableContext* table = tableContext();
    const table::GameScore* score = table ? table->gameScore : nullptr;
    if (!score) return;
    if (auto* t = textScore.Get()) t->SetText(std::to_string(score->GetScore()));
    if (auto* t = textMove.Get()) t->SetText(std::to_string(score->GetStep()));
    if (auto* t = textTime.Get()) t->SetText(score->TimeString());
    RefreshWinnableMark();
}

void UIGame::Update() {
    HoldPulseUnderPopUps();
    UIDialog::Update();
}

// Under a pop-up's shade no one can press the play button, and its pulse would change what lies under
// the shade in every frame, so the renderer could never keep that as one picture: it waits instead.
void UIGame::HoldPulseUnderPopUps() {
    engine::TweenAnimation* pulse = animPlayBottom.Get();
    UIControl* router = UIControl::gUIControl();
    if (!pulse || !router) return;
    engine::Tween* tween = pulse->tween().get();
    // While a game is in play there is no pulse to hold: the open dialogs are not even looked for.
    if (!pulseHeld_ && !(tween && tween->IsPlaying())) return;
    const bool covered = !router->OpenDialogsUnder("CanvasFloat").empty();
    // pulseHeld_ records that the pause was made here, so only such a pause is lifted again. One
    // made by SetPlayBtnAnim(false) stays, because that call clears the flag.
    if (covered && tween && tween->IsPlaying()) {
        tween->Pause();
        pulseHeld_ = true;
    } else if (!covered && pulseHeld_) {
        pulseHeld_ = false;
        // The tween may have ended while it was held, so it resumes only if still active.
        if (tween && tween->IsActive()) tween->Play();
    }
}

// ---- queries

bool UIGame::IsAutoPlay() const {
    const flow::GameController* controller = gameController.Get();
    return controller && controller->IsAutoPlay();
}

// Without a controller the answer is UnStart, which makes CanReplayGame answer false.
flow::GameState UIGame::GetGameState() const {
    const flow::GameController* controller = gameController.Get();
    return controller ? controller->GetGameState() : flow::GameState::UnStart;
}

bool UIGame::CanReplayGame() const {
    const flow::GameState state = GetGameState();
    return state == flow::GameState::Playing || state == flow::GameState::Started;
}

// Asks the dealt game for its type, not the gameMode field. StartGame reads that field to choose
// the next deal, so the two differ if it is changed between deals.
bool UIGame::GetGameMode() const {
    const flow::GameLogic* logic = gameLogic();
    return logic && logic->GetGameType() == flow::GameType::Daily;
}

// Writes only on a change, so repeated calls do not disturb the button.
void UIGame::SetUndoBtnCanClick(bool can) {
    if (engine::Button* undo = mBtnUndo.Get(); undo && undo->interactable != can) undo->interactable = can;
}

// Saves without looking at the state of play; UIControl::SaveGame holds the tests for whether
// there is a game to keep.
void UIGame::SaveGame() {
    if (flow::GameLogic* logic = gameLogic()) logic->Save();
}

// ---- buttons

void UIGame::CheckForAutoPlay() {
    // During auto-play the button stays hidden as BtnAutoPlay left it; without this test it could
    // come back in the middle of the run.
    if (IsAutoPlay()) return;
    flow::GameLogic* logic = gameLogic();
    SetActive(mBtnAutoPlay, logic && logic->CheckForAutoCompleteButton());
}

// The mask goes up first, to cover the table while the cards play themselves. OnCardMove lowers it
// when the game goes on, WinDialogAfterDelay after a win. The save comes before the run because
// UIControl::SaveGame skips a game in auto-play.
void UIGame::BtnAutoPlay() {
    SetActive(mMask, true);
    SetActive(mBtnAutoPlay, false);
    SaveGame();
    if (table::TableContext* table = tableContext(); table && table->autoComplete)
        table->autoComplete->Start();
}

// Works through three answers in turn: the controller's own hint, the solver's move, and last the
// test for a stuck game. Each is tried only if the one before found nothing.
void UIGame::BtnHint() {
    if (!canHint || !isPlayingGame) return;
    flow::GameController* controller = gameController.Get();
    if (!controller || controller->Hint() != table::Hint::Mode::Null) return;
    // The rules found nothing, but the solver knows a way on.
    if (controller->HintSolverMove()) return;
    CheckNoMoreMove();
}

void UIGame::CheckNoMoreMove() {
    flow::GameController* controller = gameController.Get();
    table::CardGame* game = controller ? controller->currentGame() : nullptr;
    if (!controller || !game || controller->IsAutoPlay()) return;
    if (GetGameState() != flow::GameState::Playing) return;
    // While the main stack still holds cards the game does not count as stuck, whatever HintTest
    // would say.
    if (!game->GetMainStack().cardList.empty()) return;
    if (game->HintTest()) return;
    engine::Log::Info("Game_NoMoreMove");
    // canUse tells the dialog whether a magic move exists. provenLost keeps its default of false,
    // since this test finds no move but proves nothing about the game.
    const bool canUse = controller->FindMagicMove().has_value();
    if (UIControl* router = UIControl::gUIControl()) router->ShowTipNoMoreMove(canUse, true, CanRewind());
}

// The position has changed, so the winnable check runs again. It is started here and not in
// UndoStep, so a rewind of many steps does not start it at each one.
void UIGame::BtnUndo() {
    if (!UndoStep(false)) return;
    if (flow::GameController* controller = gameController.Get()) controller->CheckWinnable();
}

// Answers true only when the record list took a step back; the guards before that leave the table
// untouched. whileCardsMove lifts just the moving-cards guard, so a rewind can take its next step
// while earlier cards still fly.
bool UIGame::UndoStep(bool whileCardsMove) {
    flow::GameController* controller = gameController.Get();
    flow::GameLogic* logic = gameLogic();
    if (!isPlayingGame || !controller || !logic) return false;
    table::TableContext& share = controller->context();
    if (!share.currentGame || !share.recordList) return false;
    if ((!whileCardsMove && controller->IsCardMoving()) || controller->IsWin() ||
        share.currentGame->IsAutoPlay())
        return false;
    if (!logic->IsGamePlayStete() || !share.recordList->Undo()) return false;
    // The auto-play button is judged afresh and hints for the old position are stopped. The score
    // goes back together with the record, and the save comes last so that it holds both.
    CheckForAutoPlay();
    controller->StopAllHint();
    if (share.gameScore) share.gameScore->Undo();
    logic->SaveAfterMove();
    return true;
}

// ---- the winnable check

void UIGame::SetWinnableCheck(bool on) {
    if (flow::GameController* controller = gameController.Get()) controller->SetWinnableCheck(on);
    // Refreshing here spares the mark a wait for the next fixed step.
    RefreshWinnableMark();
}

// True only while the check is on and has recorded a winnable depth; otherwise there is no known
// position to go back to.
bool UIGame::CanRewind() const {
    const flow::GameController* controller = gameController.Get();
    const flow::WinnableCheck* check =
        controller && controller->IsWinnableCheckOn() ? controller->winnable() : nullptr;
    return check && check->LastWinnableDepth().has_value();
}

void UIGame::BackToLastWinnable() {
    flow::GameController* controller = gameController.Get();
    // Ordinary undo steps, each charged as one; the cards of all of them fly back together.
    if (controller) controller->RewindToLastWinnable([this] { return UndoStep(true); });
}

// Acts only on a proven loss. The verdict comes through a callback, so the state is tested again
// when it arrives: a game already won, ended or in auto-play gets no dialog.
void UIGame::OnWinnableVerdict(flow::Winnable verdict) {
    if (verdict != flow::Winnable::No) return;
    flow::GameController* controller = gameController.Get();
    if (!controller || !isPlayingGame || isWin || controller->IsAutoPlay() ||
        GetGameState() != flow::GameState::Playing)
        return;
    UIControl* router = UIControl::gUIControl();
    // Never over another dialog: the mark already says it, and the stuck test still offers it later.
    if (!router || !router->OpenDialogsUnder("CanvasFloat").empty() ||
        !router->OpenDialogsUnder("CanvasAd").empty())
        return;
    engine::Log::Info("Game_NoMoreMove: proven lost");
    router->ShowTipNoMoreMove(controller->FindMagicMove().has_value(), true, CanRewind(), true);
}

// Called at each fixed step, so it returns at once while the verdict is the one last shown.
// Unknown hides the mark, so an undecided position shows neither sign.
void UIGame::RefreshWinnableMark() {
    const flow::GameController* controller = gameController.Get();
    const flow::Winnable verdict = controller ? controller->WinnableVerdict() : flow::Winnable::Unknown;
    if (verdict == shownVerdict_) return;
    shownVerdict_ = verdict;
    engine::Text* mark = winnableMark_.Get();
    if (!mark) return;
    if (verdict == flow::Winnable::Unknown) {
        mark->node().SetActive(false);
        return;
    }
    const bool yes = verdict == flow::Winnable::Yes;
    // A tick for a game that can be won, a soft cross once it cannot: calm colours, no animation.
    mark->SetText(yes ? "\u2713" : "\u2717");
    mark->SetColor(yes ? engine::Color{0.66f, 0.90f, 0.66f, 1} : engine::Color{0.90f, 0.66f, 0.66f, 1});
    mark->node().SetActive(true);
}

// Needs a running app, since the current one is used without a test. "UITipWin" is looked up as
// "Prefabs/UITipWin" with the extension ".json".
bool UIGame::TemplateExists(const char* name) {
    static constexpr std::string_view kJson[] = {".json"};
    return engine::App::Current()
        ->Service<engine::Resources>()
        .Find(std::string("Prefabs/") + name, kJson)
        .has_value();
}

void UIGame::BtnShowTipGame() {
    if (UIControl* router = UIControl::gUIControl()) router->ShowTipGame(true);
}

// ShowTipTheme and ShowTipDaily only open dialogs made in advance, so this button and the mode
// name do nothing before then. The option and game pop-ups are created on demand.
void UIGame::BtnTheme() {
    if (UIControl* router = UIControl::gUIControl()) router->ShowTipTheme(true);
}

void UIGame::BtnShowTipDaily() {
    if (UIControl* router = UIControl::gUIControl()) router->ShowTipDaily(true);
}

void UIGame::BtnOption() {
    if (UIControl* router = UIControl::gUIControl()) router->ShowTipOption(true);
}

// bottomIsDown flips only after the loop, so each piece moves in the same direction. ToggleUp
// shows while the bar is down, ToggleDown while it is up.
void UIGame::BtnSetBottomUpDown() {
    for (const auto& ref : animsBottom) {
        engine::TweenAnimation* piece = ref.Get();
        if (!piece) continue;
        if (bottomIsDown) {
            piece->DOPlayBackwards();
            SetActive(mToggleDown, true);
            SetActive(mToggleUp, false);
        } else {
            piece->DOPlayForward();
            SetActive(mToggleUp, true);
            SetActive(mToggleDown, false);
        }
    }
    bottomIsDown = !bottomIsDown;
}

// Slides back only a bar that is down, so calling this on a raised bar starts no animation. The
// toggles are set either way.
void UIGame::SetBottomUp() {
    if (bottomIsDown) {
        for (const auto& ref : animsBottom)
            if (engine::TweenAnimation* piece = ref.Get()) piece->DOPlayBackwards();
        bottomIsDown = false;
    }
    SetActive(mToggleDown, true);
    SetActive(mToggleUp, false);
}

// An unchanged height returns early, which matters because LayoutBars ends a running slide and
// puts the bar back up. The theme dialog is told as well, but only if it has been created.
void UIGame::SetBannerInset(float height) {
    if (height == bannerInset_) return;
    bannerInset_ = height;
    LayoutBars();
    if (UIControl* router = UIControl::gUIControl())
        if (auto* themes = dynamic_cast<UITipTheme*>(router->uiTipTheme.Get())) themes->KeepClearOfBanner();
}

// Static, so a dialog can ask without holding the screen; with no screen the inset is 0.
float UIGame::BannerInset() {
    const UIGame* game = gInstance();
    return game ? game->bannerInset_ : 0.f;
}

// The part of a height left above the banner: a height of 1000 with an inset of 150 gives 0.85.
// With no banner, or a height no greater than the inset, the answer is 1, so the result never
// reaches zero.
float UIGame::ShareAboveBanner(float height) {
    const float inset = BannerInset();
    return inset > 0 && height > inset ? (height - inset) / height : 1.f;
}

// The quit prompt comes only when neither layer has an open dialog; otherwise the key does nothing
// here. Without a router both counts are 0 and the prompt is shown.
void UIGame::BackKey() {
    UIControl* router = UIControl::gUIControl();
    const std::size_t floating = router ? router->OpenDialogsUnder("CanvasFloat").size() : 0;
    const std::size_t ads = router ? router->OpenDialogsUnder("CanvasAd").size() : 0;
    engine::Log::Info("uiList.Length " + std::to_string(floating) + " uiList2.Length " + std::to_string(ads));
    if (floating == 0 && ads == 0) DialogServices::Current().ShowQuit();
}

// ---- card moves and the win

void UIGame::OnCardMove(const flow::Message&) {
    flow::GameController* controller = gameController.Get();
    if (!controller || !controller->gameLogic()) return;
    const flow::GameController::MoveOutcome outcome = controller->AfterCardMove();
    // An empty autoButton means the move gives no reason to change the button, so it keeps its
    // state.
    if (outcome.autoButton) SetActive(mBtnAutoPlay, *outcome.autoButton);
    if (!outcome.isWin) {
        // The game goes on: the table is the player's again (an auto-complete that found nothing to
        // play ends here too, under the mask it raised).
        if (!IsAutoPlay()) SetActive(mMask, false);
        // Testing after each move that does not win brings the offer without a press on the hint
        // button.
        CheckNoMoreMove();
        return;
    }
    if (isWin) return;  // the sequence runs once per game
    controller->StopAllHint();
    WinSequence();
}

// The timer stops first, so the recorded time no longer runs on. isWin goes up early, so a further
// move message cannot start the sequence again, and the score is read before SetGameComplete ends
// the game. The dialog follows after a delay.
void UIGame::WinSequence() {
    if (auto* controller = gameController.Get()) controller->StopTimer();
    SetActive(mBtnAutoPlay, false);
    SetActive(mMask, true);
    isWin = true;
    table::TableContext* table = tableContext();
    const table::GameScore* score = table ? table->gameScore : nullptr;
    auto* analytics = pz::SolitaireAnalyics::Instance();
    if (auto* statistics = data::DataStatistics::Instance(); statistics && analytics)
        analytics->GameNumber(statistics->PlayTimes(), "win");
    // Each record tests only what it needs, so missing analytics do not cost the player the
    // recorded win.
    if (auto* statistics = data::DataStatistics::Instance(); statistics && score)
        statistics->WinBattle(isDraw3Card, score->GetScore(), score->GetStep(), int(score->GetTime()));
    if (const flow::GameLogic* logic = gameLogic(); logic && score && analytics)
        analytics->LevelComplete(logic->GetDiffculty(), logic->GetLevelCode(), int(gameMode),
                                 score->GetScore());
    // The cards are hidden, not destroyed, and stay listed in the context.
    if (table)
        for (table::Card* card : table->cards)
            if (card) card->node().SetActive(false);
    if (flow::GameLogic* logic = gameLogic()) logic->SetGameComplete();
    if (gameMode == data::Define::GameMode::daily) FinishDailyChallenge();
    if (auto* statistics = data::DataStatistics::Instance()) statistics->SetCoin(kWinCoins);
    StartRoutine(WinDialogAfterDelay());
}

// Works on the date selected in the calendar, not on today, and does nothing when no date is
// selected.
void UIGame::FinishDailyChallenge() {
    auto* daily = data::DataGameDaily::Instance();
    if (!daily) return;
    const auto date = daily->dataGameDailySave.SelectDateTime();
    if (!date) return;
    UIControl* router = UIControl::gUIControl();
    // Looked up before FinishOneDailyChallenge marks the day; afterwards it would count as
    // finished already, and the finish animation would not be asked for.
    const data::DataDayState* day = daily->GetOneDaySave(date->year, date->month, date->day);
    if (router && (!day || day->dayState != data::Define::DayState::isFinish))
        router->SetTipDailyState(true, false, false);
    const table::TableContext* table = tableContext();
    const table::GameScore* score = table ? table->gameScore : nullptr;
    daily->FinishOneDailyChallenge(date->year, date->month, date->day, data::Define::DayState::isFinish, 3,
                                   score ? score->GetScore() : 0);
    // Read after the day is marked, so this win is part of the count.
    const data::DataMonthState* month = daily->GetOneMonthSave(date->year, date->month);
    const int finished = month ? data::DataGameDaily::GetOneMonthFinishDaysCount(*month) : 0;
    engine::Log::Info("Daily finish count " + std::to_string(finished));
    // Thirty finished days are enough in a month of 31, while a shorter month needs all its days:
    // 28 in a February of 28. The chest is offered only while the month's reward has not been
    // taken.
    const bool monthDone =
        finished >= 30 || finished >= engine::DateTime::DaysInMonth(date->year, date->month);
    if (router && monthDone && month && !month->hasGetReward) router->SetTipDailyState(false, true, false);
    if (router) router->SetTipDailyState(false, false, true);
}

engine::Routine UIGame::WinDialogAfterDelay() {
    co_await engine::Wait(kWinDialogDelay);
    if (UIControl* router = UIControl::gUIControl()) {
        // The rating prompt opens the win dialog itself when it closes.
        if (DialogServices::Current().IsShowRate())
            router->ShowTipRate(true);
        else
            router->ShowTipWin(true);
    }
    // The mask stays up through the delay and is lowered only after the dialog has been asked for,
    // so the table is not open to play in between.
    SetActive(mMask, false);
    // Until the win dialog ships, the table waits for the next game as the dialog would leave it.
    if (!TemplateExists("UITipWin")) SetGameEnd();
}

// Serves both wand messages. A wand that arrives while cards move, after a win or during auto-play
// is ignored, not queued for later.
void UIGame::OnMagicWandVideoUse(const flow::Message&) {
    flow::GameController* controller = gameController.Get();
    flow::GameLogic* logic = gameLogic();
    table::CardGame* game = controller ? controller->currentGame() : nullptr;
    if (!controller || !logic || !game) return;
    if (controller->IsCardMoving() || controller->IsWin() || game->IsAutoPlay() || !logic->IsGamePlayStete())
        return;
    controller->StartMagicMove();
}

// ---- layout

void UIGame::UpdateReferenceResolution() {
    // The reference size is kept in portrait terms and swapped for landscape: 1080 by 1920 would
    // become 1920 by 1080.
    const float w = float(table::ShareData::GetReferenceScreenWidth());
    const float h = float(table::ShareData::GetReferenceScreenHeight());
    const engine::Vector2 reference = IsLandscape() ? engine::Vector2{h, w} : engine::Vector2{w, h};
    for (const auto& ref : canvasList)
        if (engine::CanvasScaler* scaler = ref.Get()) scaler->SetReferenceResolution(reference);
    // The background keeps its own reference size. It matches the width once the reference is
    // wider than RESOURCE_SCREEN_WIDTH, and the height otherwise.
    if (engine::CanvasScaler* bgScaler = bgCanvas.Get())
        bgScaler->SetMatchWidthOrHeight(w > float(table::ShareData::RESOURCE_SCREEN_WIDTH) ? 0.f : 1.f);
}

bool UIGame::IsLeftHand() const {
    // Read before the table exists: the screen fixes its bar before the controller sets up.
    return flow::GameTableEvents::ReadLeftHandSetting();
}

UIGame::RectOffset UIGame::GetGameTableRectOffset() const {
    // Only an iOS device with a notch reserves room for it; the desktop and Android never do. The bars
    // take no room: they lie over the table.
    table::ShareData::Layout().HasNotch = false;
    return {};
}

// The same insets shape the panel and, when asked for, the table size, so the two agree.
void UIGame::SetupGameTableSize(bool updateTableSize) {
    const RectOffset offset = GetGameTableRectOffset();
    if (engine::Node* panel = panelTrans.Get()) {
        panel->SetAnchors({0, 0}, {1, 1});
        panel->SetPivot({0.5f, 0.5f});
        // Inset: the minimum corner by (left, bottom), the maximum by (-right, -top).
        panel->SetSizeDelta({-float(offset.left + offset.right), -float(offset.top + offset.bottom)});
        // With the pivot in the middle, the offset is half the difference of the insets: left 40
        // and right 0 give a width change of -40 and a shift of 20, which moves only the left
        // edge.
        panel->SetAnchoredPosition(
            {float(offset.left - offset.right) / 2, float(offset.bottom - offset.top) / 2});
    }
    if (updateTableSize)
        flow::TableSize::SetGameTableSize(myOrientation,
                                          {offset.left, offset.right, offset.top, offset.bottom});
}

// The screen's shape has not changed, so the table size is not worked out again. Auto is stored
// but starts no layout.
void UIGame::ChangeOrientation(flow::MyOrientation value, bool) {
    myOrientation = value;
    if (value == flow::MyOrientation::Auto) return;
    StartRoutine(Relayout(value, false));
}

void UIGame::OnResolutionChange() {
    // The reference size follows the screen's proportions, so any new shape needs a new one; a turn
    // alone measures the same in the portrait frame.
    table::ShareData::RefreshReferenceScreenSize();
    myOrientation =
        app().screen().isLandscape() ? flow::MyOrientation::Landscape : flow::MyOrientation::Portrait;
    // Passes true because the reference size was just refreshed, so the table size has to follow
    // it.
    StartRoutine(Relayout(myOrientation, true));
}

// The new sizes are set after one fixed step and the cards are placed after another, so the card
// layout runs a step behind the canvases. The controller is fetched after the waits, since it may
// have gone in the meantime.
engine::Routine UIGame::Relayout(flow::MyOrientation orientation, bool updateTableSize) {
    co_await engine::WaitFixedStep();
    UpdateReferenceResolution();
    SetupGameTableSize(updateTableSize);
    co_await engine::WaitFixedStep();
    flow::GameController* controller = gameController.Get();
    if (!controller) co_return;
    if (orientation == flow::MyOrientation::Landscape)
        controller->ChangeLandscapeLayout();
    else
        controller->ChangePortraitLayout();
    // The score block's corner depends on the card size just laid out.
    LayoutBars();
}

// Turns Auto away here, because ChangeOrientation would still store it in myOrientation.
void UIGame::ChangeOrientationOnSetting(flow::MyOrientation value) {
    if (value == flow::MyOrientation::Auto) return;
    ChangeOrientation(value, false);
}

// The bars read the hand setting each time they are laid out, so running the current orientation's
// layout again is enough to apply it.
void UIGame::RefreshHandType() {
    ChangeOrientation(myOrientation, false);
}

void UIGame::LayoutBars() {
    const bool landscape = IsLandscape();
    const bool left = IsLeftHand();
    // A slid-down bar comes back before it moves; its slide starts again from the new place.
    bottomIsDown = false;
    SetActive(mToggleDown, true);
    SetActive(mToggleUp, false);
    for (const auto& ref : animsBottom)
        if (engine::TweenAnimation* piece = ref.Get()) piece->DOKill();
    if (engine::Node* top = topBar_.Get()) LayoutScoreBar(*top, landscape, left);
    if (engine::Node* bottom = bottomBar_.Get()) LayoutButtonBar(*bottom, landscape, left);
    // Sits 24 above the button bar and rises by the same banner inset, so the gap between them
    // stays the same.
    if (engine::Node* autoPlay = mBtnAutoPlay.Get()) {
        autoPlay->SetAnchors({0.5f, 0}, {0.5f, 0});
        autoPlay->SetPivot({0.5f, 0});
        autoPlay->SetAnchoredPosition({0, kBarSize + 24 + bannerInset_});
    }
}

void UIGame::LayoutScoreBar(engine::Node& top, bool landscape, bool left) {
    static constexpr std::pair<std::string_view, std::string_view> kStats[] = {
        {"StatScore", "textScore"}, {"StatTime", "textTime"}, {"StatMove", "textMove"}};
    for (const auto& [stat, value] : kStats)
        if (engine::Node* node = top.Find(stat)) ShapeStat(*node, value, landscape);
    if (engine::Node* mode = top.Find("ModeName"))
        mode->SetSizeDelta(landscape ? engine::Vector2{kLandscapeInfoWidth - 16, kLandscapeInfoRow}
                                     : engine::Vector2{170, 84});
    if (!landscape) {
        // In portrait the anchors stretch the bar across the top edge, so its own width is 0. The
        // scale goes back to 1 because the landscape layout may have shrunk it.
        top.SetAnchors({0, 1}, {1, 1});
        top.SetPivot({0.5f, 1});
        top.SetSizeDelta({0, kPortraitInfoHeight});
        top.SetAnchoredPosition({0, 0});
        top.SetLocalScale({1, 1, 1});
        ArrangeChildren(top, {"ModeName", "StatScore", "StatTime", "StatMove"}, false, false);
        return;
    }
    // The corner above the waste, on the stock's side: the table's top edge down to the waste's top.
    const float side = left ? 0.f : 1.f;
    // Four rows, for the mode name and the three figures, plus 12 to spare.
    const float height = 4 * kLandscapeInfoRow + 12;
    const float room =
        float(table::ShareData::GetGameTableHeight(true)) / 2 - float(table::Card::height()) - 4;
    // Shrinks the block to fit its room, but never below half or above full size. For a height of
    // 200, a room of 150 gives 0.75, and a room of 80 gives 0.5 instead of 0.4.
    const float scale = std::clamp(room / height, 0.5f, 1.f);
    top.SetAnchors({side, 1}, {side, 1});
    // The pivot lies on the same corner as the anchor, so the block stays in that corner at any
    // scale.
    top.SetPivot({side, 1});
    top.SetSizeDelta({kLandscapeInfoWidth, height});
    top.SetAnchoredPosition({0, 0});
    top.SetLocalScale({scale, scale, 1});
    ArrangeChildren(top, {"ModeName", "StatScore", "StatTime", "StatMove"}, true, false);
}

// In landscape the bar has a fixed width around the middle; in portrait the anchors stretch it, so
// its own width is 0. In both cases its lower edge rests on the banner inset.
void UIGame::LayoutButtonBar(engine::Node& bottom, bool landscape, bool left) {
    if (landscape) {
        bottom.SetAnchors({0.5f, 0}, {0.5f, 0});
        bottom.SetSizeDelta({kLandscapeBarWidth, kBarSize});
    } else {
        bottom.SetAnchors({0, 0}, {1, 0});
        bottom.SetSizeDelta({0, kBarSize});
    }
    bottom.SetPivot({0.5f, 0});
    bottom.SetAnchoredPosition({0, bannerInset_});
    // The buttons used most sit nearest the playing thumb: a left hand sees the row mirrored.
    ArrangeChildren(bottom, {"BtnShowTipGame", "BtnOption", "BtnTheme", "BtnHint", "BtnUndo"}, false, left);
    // The slide toggle sits on the bar's top edge at the hand's side, so it slides away with the bar
    // and stays in reach at the screen's edge.
    if (engine::Node* toggle = toggleButton_.Get()) {
        // 0 is the left edge and 1 the right. The offset of 16 points inwards on either side,
        // hence the change of sign.
        const float side = left ? 0.f : 1.f;
        toggle->SetActive(true);
        toggle->SetAnchors({side, 1}, {side, 1});
        toggle->SetPivot({side, 0});
        toggle->SetAnchoredPosition({left ? 16.f : -16.f, 0});
    }
}

// Landscape sets caption and number side by side, portrait one above the other. value is the name
// of the number's node, such as "textScore" inside "StatScore"; a child that is not found is
// skipped.
void UIGame::ShapeStat(engine::Node& stat, std::string_view value, bool asRow) {
    auto place = [](engine::Node* node, engine::Vector2 at, engine::Vector2 size) {
        if (!node) return;
        node->SetAnchoredPosition(at);
        node->SetSizeDelta(size);
    };
    engine::Node* caption = stat.Find("Label");
    engine::Node* number = stat.Find(value);
    if (asRow) {
        stat.SetSizeDelta({kLandscapeInfoWidth - 16, kLandscapeInfoRow});
        place(caption, {-46, 0}, {88, 26});
        place(number, {42, 0}, {96, 40});
    } else {
        stat.SetSizeDelta({170, 84});
        place(caption, {0, 18}, {170, 26});
        place(number, {0, -14}, {170, 40});
    }
}

// Places the children by anchors, so their spacing follows the bar's size without another call.
// Names the bar lacks are dropped before counting, so the others close the gap. With none found
// the loop does not run, and n is not used as a divisor.
void UIGame::ArrangeChildren(engine::Node& bar, std::initializer_list<std::string_view> names, bool vertical,
                             bool reversed) {
    std::vector<engine::Node*> items;
    for (std::string_view name : names)
        if (engine::Node* item = bar.Find(name)) items.push_back(item);
    if (reversed) std::reverse(items.begin(), items.end());
    const float n = float(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The middle of slot i: five buttons stand at 0.1, 0.3, 0.5, 0.7 and 0.9. A vertical bar
        // counts from the top, so the first of four stands at 0.875.
        const float at = (float(i) + 0.5f) / n;
        const engine::Vector2 anchor = vertical ? engine::Vector2{0.5f, 1 - at} : engine::Vector2{at, 0.5f};
        items[i]->SetAnchors(anchor, anchor);
        items[i]->SetAnchoredPosition({0, 0});
        items[i]->SetLocalScale({1, 1, 1});
    }
}

// ---- card skin

void UIGame::SetCardSkin() {
    auto* setting = data::DataSetting::Instance();
    UIControl* router = UIControl::gUIControl();
    if (!setting || !router) return;
    // The theme is an index from 0 into the router's list. Index 2 holds {1, 3, 3}, so its back is
    // "g_card_back_a_small_3". An index outside the list leaves the cards as they are.
    const int theme = setting->GetTheme();
    if (theme < 0 || theme >= int(router->themeList.size())) return;
    const std::vector<int>& entry = router->themeList[std::size_t(theme)];
    const std::string back = "g_card_back_a_small_" + std::to_string(entry[1]);
    // A back that the pool does not have leaves the cards' present back in place, while the face
    // style is still applied.
    const bool hasBack = UISpritePool::Instance() && UISpritePool::Instance()->GetUISpriteByName(back);
    // The numbers cross over: kind 1 takes face style 2 and any other kind style 1. Index 5, theme
    // number 6, is kind 2 and so gets style 1.
    const int style = entry[0] == 1 ? 2 : 1;
    engine::Log::Info("SetCardfront : " + std::to_string(style));
    const table::TableContext* table = tableContext();
    if (!table) return;
    for (table::Card* card : table->cards) {
        if (!card) continue;
        if (hasBack) card->SetCardBackStyle(back);
        card->SetStyle(style);
    }
}

}  // namespace screens
