#pragma once
// The card table's input and clock: owns the table (its context) and the game lifecycle, sets them
// up, turns pointer events into stock draws, taps and drags, answers every finished move, counts the
// clock, shows hints for the hint logic and plays the magic wand.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "flow/GameState.h"
#include "flow/GameTableEvents.h"
#include "flow/WinnableCheck.h"
#include "table/CardAndStack.h"
#include "table/Hint.h"
#include "table/TableContext.h"

namespace engine {
class Node;
}

namespace table {
class Card;
class CardGame;
class HintCards;
class MagicMove;
class MovingCards;
class Stack;
}  // namespace table

namespace flow {

class GameLogic;

class GameController : public engine::Component,
                       public table::Hint::Presenter,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
  public:
    static constexpr const char* kCardTableTag = "GameCardTable";
    static constexpr const char* kMoveCardParentTag = "GameMoveCardParent";
    static constexpr const char* kHintCardParentTag = "GameHintCardParent";

    GameController();
    ~GameController() override;

    engine::Node* cardTable = nullptr;
    std::optional<table::CardAndStack> onTapped;
    engine::Node* cardsParent = nullptr;
    engine::Node* hintsParent = nullptr;
    engine::WeakRef<table::HintCards> autoHint;
    engine::WeakRef<table::HintCards> userHint;
    table::MagicMove* magicMove = nullptr;
    float timer = 1;
    bool startTimer = false;

    // ---- set-up and layout
    void Init(bool isLandscape);
    void SetupGame();
    void SetupLayout(bool isLandscape, bool loadCards);
    void ChangePortraitLayout() { SetupLayout(false, false); }
    void ChangeLandscapeLayout() { SetupLayout(true, false); }
    void CheckLoadGame();

    // ---- after every finished move
    struct MoveOutcome {
        std::optional<bool> autoButton;  // whether to offer auto-complete; none while the table plays itself
        bool isWin = false;
    };
    // What a finished move asks of the table, in order: the waste re-fill and the clock (until the
    // game is won), the auto-complete offer, the win test with its bonus, and the save of a game
    // that goes on. The game screen and the headless test world both answer Game_Card_Move with it,
    // then do their own part.
    MoveOutcome AfterCardMove();

    // ---- the winnable check (the player's option; off, nothing of it runs)
    void SetWinnableCheck(bool on);
    [[nodiscard]] bool IsWinnableCheckOn() const { return winnableOn_; }
    // Hands the position on the table to the check: after every finished move, undo, restore and
    // deal. A table that is not in play (dealing, playing itself, won) shows no verdict.
    void CheckWinnable();
    // What the table shows: unknown while the check is off or the search runs.
    [[nodiscard]] Winnable WinnableVerdict() const;
    [[nodiscard]] WinnableCheck* winnable() { return winnable_.get(); }
    [[nodiscard]] const WinnableCheck* winnable() const { return winnable_.get(); }
    // Undoes with `undoStep` (one press of undo, charged as one) back to the latest position of the
    // undo history proven winnable; answers the steps taken.
    std::size_t RewindToLastWinnable(const std::function<bool()>& undoStep);
    // A search has decided the position on the table (the game screen offers a way back on a loss).
    std::function<void(Winnable)> onWinnableVerdict;
    // Shows the solver's next move as the hint, when the position is proven winnable.
    bool HintSolverMove();

    // ---- pointer
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

    // ---- queries
    [[nodiscard]] GameState GetGameState() const;
    [[nodiscard]] bool IsWin() const;
    [[nodiscard]] bool IsAutoPlay() const;
    [[nodiscard]] bool IsUpdateGamePlay() const;
    [[nodiscard]] int GetGameDifficulty() const;
    [[nodiscard]] bool IsCardMoving() const;
    [[nodiscard]] GameLogic* gameLogic() const { return gameLogic_.get(); }
    [[nodiscard]] table::TableContext& context() { return context_; }
    [[nodiscard]] const table::TableContext& context() const { return context_; }
    // The rules engine and the moving cards, owned by the table's context.
    [[nodiscard]] table::CardGame* currentGame() const { return context_.currentGame; }
    [[nodiscard]] table::MovingCards* movingCards() const { return context_.movingCards; }

    // ---- clock
    void StartTimer() { startTimer = true; }
    void StopTimer() { startTimer = false; }
    // Counts at most one second per frame; the overshoot of a frame is dropped.
    void GameTime(float deltaTime);

    // ---- hints
    table::Hint::Mode Hint();
    void HintMove(const std::vector<table::Card*>& cards, table::Stack& destination,
                  std::function<void()> callback) override;
    void HintMainStack(table::Stack& destination, std::function<void()> callback) override;
    void StopUserHint();
    void StartAutoHint();
    void HintAutoCards(const std::vector<table::Card*>& cards) override;
    void HintAutoStack(table::Stack& destinationStack) override;
    void StopAutoHint();
    void StopAllHint();

    // ---- magic wand
    [[nodiscard]] std::optional<table::CardAndStack> FindMagicMove() const;
    bool StartMagicMove();

    void Shake(table::Card* card);
    // The pile a dragged card would drop on: the lowest index whose top card (or empty pile) it
    // overlaps and that takes it.
    [[nodiscard]] table::Stack* GetIntersectingStack(const table::Card& card) const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    [[nodiscard]] table::Card* FindTappedCard(const engine::PointerEventData& eventData) const;
    bool DoubleTapCalculation();
    void AfterPlayerMove();
    void ClearTap();
    [[nodiscard]] std::optional<table::CardAndStack> FindMagicMoveAmong(
        const std::vector<table::Card*>& cards) const;
    void PlaySound(const char* name) const;
    void CountMove() const;

    [[nodiscard]] table::MovingCards& moving() const { return *context_.movingCards; }

    // Declared in this order so that the lifecycle goes first, then the table, then its events.
    GameTableEvents tableEvents_;
    table::TableContext context_{&tableEvents_};
    std::unique_ptr<GameLogic> gameLogic_;
    bool winnableOn_ = false;
    std::unique_ptr<WinnableCheck> winnable_;
};

}  // namespace flow
