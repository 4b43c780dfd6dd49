#pragma once
// The game screen: frames the card table with the score bar and the button bar, starts games,
// relays the buttons to the controller and the game lifecycle, answers every card move (the
// controller's after-move reaction, then the auto-complete button and the stuck test), lays itself
// out for portrait or landscape and either hand, and runs the first part of the win sequence.
// One per app, never destroyed.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "data/Define.h"
#include "engine/WeakRef.h"
#include "flow/GameState.h"
#include "flow/MyOrientation.h"
#include "flow/WinnableCheck.h"
#include "messages/Message.h"
#include "messages/MessageDispatcher.h"
#include "screens/dialogs/UIDialog.h"

namespace engine {
class Button;
class CanvasScaler;
class Image;
class Text;
}  // namespace engine

namespace flow {
class GameController;
class GameLogic;
}  // namespace flow

namespace table {
class TableContext;
}

namespace screens {

class UIGame : public UIDialog {
  public:
    static constexpr float kWinDialogDelay = 0.2f;
    static constexpr int kWinCoins = 3;
    static constexpr int kNotchOffset = 50;
    // The bars lie over the table, which keeps the whole screen: the score bar over the table's top
    // margin, the button bar along the bottom, where only long columns reach and whence the player can
    // slide it away.
    static constexpr float kBarSize = 130;
    static constexpr float kPortraitInfoHeight = 92;
    // Landscape: the button bar spans the middle columns only, clear of the stock and the foundations
    // at the sides; the score block fills the corner above the waste.
    static constexpr float kLandscapeBarWidth = 660;
    static constexpr float kLandscapeInfoWidth = 200;
    static constexpr float kLandscapeInfoRow = 44;

    // Insets of the table panel, in reference units.
    struct RectOffset {
        int left = 0, right = 0, top = 0, bottom = 0;
    };

    // The game screen of the current app, or none.
    [[nodiscard]] static UIGame* gInstance();

    engine::WeakRef<flow::GameController> gameController;
    std::vector<engine::WeakRef<engine::CanvasScaler>> canvasList;
    engine::WeakRef<engine::Node> panelTrans;
    flow::MyOrientation myOrientation = flow::MyOrientation::Portrait;
    engine::WeakRef<engine::Node> mMask;
    engine::WeakRef<engine::Node> mBtnAutoPlay;
    engine::WeakRef<engine::Button> mBtnUndo;
    engine::WeakRef<engine::Text> textScore, textTime, textMove;
    std::vector<engine::WeakRef<engine::TweenAnimation>> animsBottom;
    engine::WeakRef<engine::Node> mToggleUp, mToggleDown;
    engine::WeakRef<engine::TweenAnimation> animPlayBottom;
    engine::WeakRef<engine::Node> mThemeTip;
    engine::WeakRef<engine::Node> mGameTip;
    engine::WeakRef<engine::Text> textModeName;
    bool isDraw3Card = false;
    bool isWin = false;
    bool isPlayingGame = false;
    bool canClick = true;
    bool canHint = true;
    data::Define::GameMode gameMode = data::Define::GameMode::normal;
    bool bottomIsDown = false;
    engine::WeakRef<engine::CanvasScaler> bgCanvas;
    bool isLogined = false;

    // ---- buttons
    void BtnAutoPlay();
    void BtnShowTipGame();
    void BtnTheme();
    void BtnHint();
    void BtnUndo();
    void BtnOption();
    void BtnSetBottomUpDown();
    // The mode title opens the daily calendar.
    void BtnShowTipDaily();

    // ---- operations for the dialogs
    void StartGame();
    void ReplayGame();
    void SetGameEnd();
    void RefreshModeText();
    void RefreshThemeTip();
    void RefreshGameTip();
    void SetBottomUp();
    // A banner of this height (canvas units) shows at the bottom edge: the button bar sits above it.
    void SetBannerInset(float height);
    // The share of a canvas `height` tall that lies above the bottom banner: 1 while none shows.
    // Pop-ups that reach the bottom edge shrink to it, so none of their buttons lies under the ad.
    [[nodiscard]] static float ShareAboveBanner(float height);
    // The bottom banner's height in canvas units: 0 while none shows.
    [[nodiscard]] static float BannerInset();
    void SetCardSkin();
    void ChangeOrientation(flow::MyOrientation value, bool resetAd);
    void ChangeOrientationOnSetting(flow::MyOrientation value);
    void RefreshHandType();
    void SaveGame();
    [[nodiscard]] bool IsAutoPlay() const;
    [[nodiscard]] flow::GameState GetGameState() const;
    [[nodiscard]] bool CanReplayGame() const;
    [[nodiscard]] bool IsLandscape() const { return myOrientation == flow::MyOrientation::Landscape; }
    [[nodiscard]] flow::MyOrientation GetCurrentMyOrientation() const { return myOrientation; }
    [[nodiscard]] bool GetGameMode() const;
    void SetCanClick(bool canclick) { canClick = canclick; }
    void SetCanHint(bool canhint) { canHint = canhint; }
    void SetUndoBtnCanClick(bool can);
    void SetPlayBtnAnim(bool anim);

    // ---- the winnable check
    // The option changed: the check starts on the position on the table, or stops and hides its mark.
    void SetWinnableCheck(bool on);
    // Undoes, step by ordinary step, back to the latest position proven winnable.
    void BackToLastWinnable();
    // An earlier position of this game is proven winnable.
    [[nodiscard]] bool CanRewind() const;

    void CheckForAutoPlay();
    void CheckNoMoreMove();
    void ClearData();
    void UpdateReferenceResolution();
    [[nodiscard]] RectOffset GetGameTableRectOffset() const;
    void SetupGameTableSize(bool updateTableSize);
    // The screen changed size: a turn, a resized window, a split screen or a folding phone. Measures the
    // reference size and the table again and lays everything out for the new shape.
    void OnResolutionChange();

    // The card table's element (parent of the piles and cards).
    [[nodiscard]] engine::Node* cardTable() const { return cardTable_.Get(); }
    [[nodiscard]] flow::GameLogic* gameLogic() const;
    // The table the controller owns; none before the controller exists.
    [[nodiscard]] table::TableContext* tableContext() const;

    void InitWidgets() override;
    void BeforeShow() override;
    void AfterShow() override;
    void BackKey() override;

  protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void HoldPulseUnderPopUps();
    engine::Routine DelayedSetup();
    engine::Routine Relayout(flow::MyOrientation orientation, bool updateTableSize);
    engine::Routine WinDialogAfterDelay();
    void BindButtons();
    void FirstStartGame();
    void OnCardMove(const flow::Message& message);
    void OnMagicWandVideoUse(const flow::Message& message);
    // One press of undo, charged as one; `whileCardsMove` lets a rewind go on while the cards of the
    // step before still fly back.
    bool UndoStep(bool whileCardsMove);
    // A search proved the position on the table lost: the offer opens at once.
    void OnWinnableVerdict(flow::Winnable verdict);
    void RefreshWinnableMark();
    void WinSequence();
    void FinishDailyChallenge();
    void SetupOrientation();
    // Bars over the table for the orientation and hand; a left hand mirrors the right hand's screen.
    void LayoutBars();
    void LayoutScoreBar(engine::Node& top, bool landscape, bool left);
    void LayoutButtonBar(engine::Node& bottom, bool landscape, bool left);
    [[nodiscard]] bool IsLeftHand() const;
    // Spreads the named children evenly along the bar, in that order or reversed.
    static void ArrangeChildren(engine::Node& bar, std::initializer_list<std::string_view> names,
                                bool vertical, bool reversed);
    // A score entry as a caption over its value (portrait) or as one row, caption then value.
    static void ShapeStat(engine::Node& stat, std::string_view value, bool asRow);
    [[nodiscard]] static bool TemplateExists(const char* name);

    engine::WeakRef<engine::Node> cardTable_;
    engine::WeakRef<engine::Node> topBar_, bottomBar_, toggleButton_;
    float bannerInset_ = 0;
    bool pulseHeld_ = false;  // paused by a pop-up, not by a game starting
    flow::ListenerId moveListener_, wandListener_, wandUseListener_;
    engine::WeakRef<engine::Text> winnableMark_;
    flow::Winnable shownVerdict_ = flow::Winnable::Unknown;
};

}  // namespace screens
