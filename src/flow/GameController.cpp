/*
 * Runs one card table: it builds the game, turns pointer events into card moves, and drives the
 * hints, the play clock and the winnable check. Init has to come first, since it fills context_,
 * which the game logic and nearly all steps here work on. A press puts a card into moving(), a
 * drag shifts it, and the release either drops it on an overlapping pile or treats it as a tap.
 * AfterCardMove then settles the finished move: auto-complete, win test, save and a new winnable
 * check. Shown hints are held by weak references and are stopped by a press or a new layout.
 */
#include "flow/GameController.h"

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/audio/SoundBus.h"
#include "flow/GameLogic.h"
#include "flow/GameSaveHelper.h"
#include "flow/RectTools.h"
#include "flow/TablePosition.h"
#include "table/AutoComplete.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/HintAuto.h"
#include "table/HintCards.h"
#include "table/MagicMove.h"
#include "table/MovingCards.h"
#include "table/PileIds.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/Stack.h"

namespace flow {

using table::Card;
using table::ShareData;
using table::Stack;

GameController::GameController() = default;

GameController::~GameController() {
    // tableEvents_ holds a plain pointer to the logic, so it is cleared before the members are
    // destroyed and cannot be left dangling during teardown.
    tableEvents_.logic = nullptr;
}

void GameController::Awake() {
    engine::App& app = this->app();
    cardTable = app.FindWithTag(kCardTableTag);
    cardsParent = app.FindWithTag(kMoveCardParentTag);
    hintsParent = app.FindWithTag(kHintCardParentTag);
    // The table falls back to this node first, because the two parents below fall back to the
    // table.
    if (!cardTable) cardTable = &node();
    if (!cardsParent) cardsParent = cardTable;
    if (!hintsParent) hintsParent = cardTable;
}

// ---- set-up and layout

void GameController::Init(bool isLandscape) {
    SetupGame();
    SetupLayout(isLandscape, true);
    CheckLoadGame();
}

void GameController::SetupGame() {
    // The context is created before the logic that is built on it, and the events get their logic
    // before any card or stack exists.
    context_.Create(*cardsParent, this);
    gameLogic_ = std::make_unique<GameLogic>(context_);
    tableEvents_.logic = gameLogic_.get();
    tableEvents_.afterDeal = [this] {
        // Positions of the last game will not come back.
        if (winnable_) winnable_->Forget();
        CheckWinnable();
    };
    winnableOn_ = GameTableEvents::ReadWinnableCheckSetting();
    context_.CreateCardsAndStacks(*cardTable);
}

void GameController::SetupLayout(bool isLandscape, bool loadCards) {
    // Hints shown for the old layout would point at places the piles are about to leave.
    StopAutoHint();
    StopUserHint();
    table::CardGame* currentGame = context_.currentGame;
    currentGame->SetStacks(isLandscape);
    if (loadCards) currentGame->LoadCards();

    // Both defaults are set before the stacks apply them. Only the face-down gap depends on the
    // orientation here; the other follows the card scale.
    context_.defaultSpacing = Stack::CalculateDownSpacing(context_.cardScale);
    context_.defaultFaceDownSpacing = isLandscape ? 10.f : 20.f;
    auto& stacks = context_.stacks;
    for (Stack* stack : stacks) stack->ApplyDefaultSpacing();

    for (std::size_t i = 0; i < stacks.size(); ++i) {
        Stack::SpacingDirection direction = Stack::SpacingDirection::NONE;
        // A game with its own list sets directions by stack index, and stacks past its end get
        // NONE: with 3 entries, the stack at index 3 does not fan. Without a list, the tableau
        // piles fan down and the others get NONE.
        if (currentGame->directions) {
            if (i < currentGame->directions->size()) direction = (*currentGame->directions)[i];
        } else if (stacks[i]->id <= currentGame->GetLastTableauId()) {
            direction = Stack::SpacingDirection::DOWN;
        }
        stacks[i]->SetSpacingDirection(direction);
    }
    currentGame->ApplyDirectionBorders(isLandscape);
    context_.UpdateStackSpacing();
}

void GameController::CheckLoadGame() {
    // The saved game is loaded before the check, so that the check sees the restored position.
    gameLogic_->LoadLatelyGame();
    CheckWinnable();
}

// ---- the winnable check

void GameController::SetWinnableCheck(bool on) {
    winnableOn_ = on;
    if (on) {
        CheckWinnable();
    } else if (winnable_) {
        winnable_->Clear();
        winnable_->Forget();
    }
}

void GameController::CheckWinnable() {
    if (!winnableOn_ || !gameLogic_) return;
    // Made on first use, so with the setting off no checker is created.
    if (!winnable_) {
        winnable_ = std::make_unique<WinnableCheck>(app().mainThread(), app().Service<WinnableBudget>());
        // onWinnableVerdict is looked up when a verdict arrives, so it may be set or replaced
        // after the checker exists.
        winnable_->onVerdict = [this](Winnable verdict) {
            if (onWinnableVerdict) onWinnableVerdict(verdict);
        };
    }
    // A position is taken only while the player can act on it. Before the start, during auto play
    // and after a win there is none, and the checker is cleared instead.
    const bool inPlay = gameLogic_->GetGameState() == GameState::Playing && !IsAutoPlay() && !IsWin();
    const auto position =
        inPlay ? TablePosition::Of(context_, context_.IsDrawThreeGame() ? 3 : 1) : std::nullopt;
    if (!position) {
        winnable_->Clear();
        return;
    }
    // The length of the undo history labels the position, which lets RewindToLastWinnable turn a
    // stored depth into a number of undo steps.
    const std::size_t depth = context_.recordList ? context_.recordList->records.size() : 0;
    winnable_->Check(std::move(*position), depth);
}

std::size_t GameController::RewindToLastWinnable(const std::function<bool()>& undoStep) {
    const auto target = winnableOn_ && winnable_ ? winnable_->LastWinnableDepth() : std::nullopt;
    const table::RecordList* records = context_.recordList;
    if (!target || !records) return 0;
    // The key is copied before any undo, to be compared with the position reached afterwards. With
    // 12 records and a target depth of 9, undoStep runs three times; it has to shorten the records
    // whenever it returns true, and returning false ends the rewind early.
    const std::string expected = *winnable_->KeyAtDepth(*target);
    engine::Log::Info(
        fmt::format("back to the last winnable position: {} undo steps", records->records.size() - *target));
    std::size_t steps = 0;
    while (records->records.size() > *target && undoStep()) ++steps;
    // A different position is only logged; the check that follows judges whatever is really on the
    // table.
    const auto landed = TablePosition::Of(context_, context_.IsDrawThreeGame() ? 3 : 1);
    if (!landed || landed->key != expected)
        engine::Log::Warning("back to the last winnable position: the undo history led somewhere else");
    CheckWinnable();
    return steps;
}

Winnable GameController::WinnableVerdict() const {
    return winnableOn_ && winnable_ ? winnable_->Current() : Winnable::Unknown;
}

bool GameController::HintSolverMove() {
    table::Hint* hint = context_.hint;
    // The solver's move is used only while the current verdict is Yes; in all other cases the
    // false return leaves nothing shown.
    if (!hint || hint->IsRunning() || WinnableVerdict() != Winnable::Yes || !winnable_->NextMove())
        return false;
    const auto move = ToTableMove(*winnable_->NextMove(), context_);
    if (!move) return false;
    engine::Log::Debug("Hint action: solver " + solver::ToString(*winnable_->NextMove()));
    // Hint::Start is bypassed here, so the flag is set by hand. It makes further hint requests
    // refuse until the stop callback runs.
    hint->isRunning = true;
    auto stop = [hint] { hint->Stop(); };
    // A move without cards stands for an action on the main stack, so the stack itself is
    // highlighted.
    if (move->cards.empty())
        HintMainStack(*move->destination, stop);
    else
        HintMove(move->cards, *move->destination, stop);
    return true;
}

// ---- after every finished move

GameController::MoveOutcome GameController::AfterCardMove() {
    MoveOutcome outcome;
    if (!gameLogic_) return outcome;
    // A game already won gets no further move test and its clock is not started again.
    if (!gameLogic_->IsWin()) {
        if (table::CardGame* game = context_.currentGame) game->TestAfterMove();
        StartTimer();
    }
    if (!IsAutoPlay()) outcome.autoButton = gameLogic_->CheckForAutoCompleteButton();
    // TestIfWon comes before the win flag is read, because this very move may have completed the
    // game.
    gameLogic_->TestIfWon();
    outcome.isWin = gameLogic_->IsWin();
    // The game goes on: written at the end of the frame, so a kill loses at most the next move.
    if (!outcome.isWin) gameLogic_->SaveAfterMove();
    CheckWinnable();
    return outcome;
}

// ---- pointer

void GameController::OnPointerDown(const engine::PointerEventData& eventData) {
    // Hints stop even if the press is then ignored, for instance during auto play or while an
    // earlier tap is still pending.
    StopAutoHint();
    StopUserHint();
    table::CardGame* currentGame = context_.currentGame;
    if (IsAutoPlay() || moving().MoveStarted() || onTapped) return;

    // The main stack acts on the press, not on the release. A result of 0 means no move to count,
    // and ClearTap leaves nothing for the release to treat as a tap.
    if (currentGame->HasMainStacks() && currentGame->TestIfMainStackTouched(eventData.position)) {
        if (currentGame->MainStackTouch() != 0) {
            context_.CardMoved();
            PlaySound("se_drawcard1");
            CountMove();
        }
        ClearTap();
        return;
    }

    Card* card = FindTappedCard(eventData);
    if (!card) return;
    engine::Log::Debug("OnPointerDown card: " + card->ToString());
    if (!currentGame->AddCardToMovementTest(*card)) return;
    onTapped.emplace(*card, *card->stack, 0);
    // A card is not picked up while cards of its pile are still moving; the tap just recorded is
    // dropped again.
    if (card->stack->IsStackCardMoving()) {
        ClearTap();
        return;
    }
    moving().Add(*card, card->GetScreenPosition().xy());
}

Card* GameController::FindTappedCard(const engine::PointerEventData& eventData) const {
    // The hit node may be a child of the card, so the search goes up through its parents.
    engine::Node* hit = eventData.pointerCurrentRaycast.Get();
    Card* card = hit ? hit->GetComponentInParent<Card>() : nullptr;
    if (!card || !card->stack) return nullptr;
    // A face-down card stands for the lowest face-up card of its pile.
    if (!card->IsUp()) card = card->stack->GetFirstUpCard();
    // A card still in flight cannot be picked.
    if (!card || !card->IsIdel()) return nullptr;
    return card;
}

void GameController::OnBeginDrag(const engine::PointerEventData& /*eventData*/) {
    if (!moving().MoveStarted()) moving().MoveStarted(true);
}

void GameController::OnDrag(const engine::PointerEventData& eventData) {
    if (moving().MoveStarted()) moving().Move(eventData.delta);
}

void GameController::OnEndDrag(const engine::PointerEventData& /*eventData*/) {
    // OnPointerUp tells a drag from a tap by this flag, so it has to run before the drag ends; the
    // other way round, a drop would be handled as a tap.
    moving().MoveStarted(false);
}

void GameController::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    StartAutoHint();
    if (moving().MoveStarted()) {
        // The first held card decides the destination for all the cards being dragged. Without a
        // pile that accepts it, they go back and no move is counted.
        Card* first = moving().First();
        Stack* destination = first ? GetIntersectingStack(*first) : nullptr;
        if (!destination) {
            moving().ReturnToOldPosition();
            onTapped.reset();
            return;
        }
        moving().MoveToDestination(*destination, true);
        AfterPlayerMove();
        return;
    }
    if (!onTapped) {
        ClearTap();
        return;
    }
    // A single release without a drag is enough: no tap count or timing is tested. If no move is
    // found, the card shakes.
    if (!DoubleTapCalculation()) {
        Shake(onTapped->GetCard());
        ClearTap();
        return;
    }
    AfterPlayerMove();
}

bool GameController::DoubleTapCalculation() {
    table::CardGame* currentGame = context_.currentGame;
    Card* card = onTapped->GetCard();
    Stack* pile = onTapped->GetStack();
    // The card must still be on the pile it was pressed on, as it may have moved between press and
    // release.
    if (!card || !pile || card->stack != pile) return false;
    // A tableau card qualifies whenever the game has foundations; a card from any other pile has
    // to pass the movement test again.
    const bool allowed = pile->id <= currentGame->GetLastTableauId()
                             ? currentGame->HasFoundationStacks()
                             : currentGame->AddCardToMovementTest(*card);
    if (!allowed) return false;
    const auto destination = currentGame->DoubleTap(*card);
    Stack* target = destination ? destination->GetStack() : nullptr;
    if (!target) return false;
    // The press already added this card, so the list is emptied before it is added for the move.
    moving().Reset();
    moving().Add(*card, card->GetScreenPosition().xy());
    moving().MoveToDestination(*target, true);
    return true;
}

void GameController::AfterPlayerMove() {
    PlaySound("se_placecard");
    CountMove();
    // Cleared only after the move has been handed to moving(), since this resets the held cards.
    ClearTap();
    // The cards are on their new piles while they fly there: the last verdict is no longer theirs.
    if (winnable_) winnable_->Invalidate();
}

void GameController::ClearTap() {
    onTapped.reset();
    moving().Reset();
}

Stack* GameController::GetIntersectingStack(const Card& card) const {
    const engine::Rect cardRect = RectTools::RectToScreenSpace(card.node());
    const auto& stacks = context_.stacks;
    // The limit is clamped to the stacks that exist: a last foundation id of 12 with 10 stacks
    // gives 9.
    const int last =
        std::min(context_.currentGame->GetLastFoundationID(), static_cast<int>(stacks.size()) - 1);
    // The first match wins, not the largest overlap: a card lying over two piles that accept it
    // goes to the one with the lower index.
    for (int i = 0; i <= last; ++i) {
        Stack* stack = stacks[static_cast<std::size_t>(i)];
        if (stack == card.stack) continue;
        // The top card's area is tested, so a fanned pile is hit at its end; an empty pile is
        // tested by its own node.
        const Card* top = stack->GetTopCard();
        const engine::Rect target = RectTools::RectToScreenSpace(top ? top->node() : stack->node());
        if (target.Overlaps(cardRect) && card.Test(*stack)) return stack;
    }
    return nullptr;
}

void GameController::Shake(Card* card) {
    if (!card || !card->stack) return;
    PlaySound("se_errowcard");
    const auto& pile = card->stack->GetCards();
    // The card shakes together with those above it: index 3 in a pile of 6 shakes cards 3, 4 and
    // 5. A negative index shakes none.
    for (int i = card->GetIndexOnStack(); i >= 0 && i < static_cast<int>(pile.size()); ++i)
        pile[static_cast<std::size_t>(i)]->Shake();
}

void GameController::PlaySound(const char* name) const {
    app().Service<engine::SoundBus>().Play(name);
}

void GameController::CountMove() const {
    if (table::GameScore* score = context_.gameScore) score->AddStep();
}

// ---- queries

GameState GameController::GetGameState() const {
    // Until SetupGame has made the logic, the game counts as not started.
    return gameLogic_ ? gameLogic_->GetGameState() : GameState::UnStart;
}
bool GameController::IsWin() const {
    return gameLogic_ && gameLogic_->IsWin();
}
bool GameController::IsAutoPlay() const {
    return context_.IsAutoPlay();
}
bool GameController::IsUpdateGamePlay() const {
    return context_.currentGame && context_.currentGame->IsUpdateGamePlay();
}
int GameController::GetGameDifficulty() const {
    return GameSaveHelper::GetGameDifficulty();
}

bool GameController::IsCardMoving() const {
    for (const Card* card : context_.cards)
        if (card && !card->IsIdel()) return true;
    return false;
}

// ---- clock

void GameController::Update() {
    const float dt = app().clock().deltaTime();
    if (table::HintAuto* hintAuto = context_.hintAuto) hintAuto->Update(dt);
    // A phone runs no frames in the background; a desktop window still does, and they are not play.
    if (!app().isPaused()) GameTime(dt);
}

void GameController::GameTime(float deltaTime) {
    if (!startTimer) return;
    // timer is what is left of the current second. With 0.3 left, a frame of 0.5 adds one second
    // and starts again from 1, not from 0.8; a longer frame also adds just one.
    timer -= deltaTime;
    // A window asleep on a still table wakes on the second, or the overshoot dropped here would grow,
    // and again at the fixed step that shows the new time.
    if (timer > 0) {
        app().RequestFrameIn(timer);
        return;
    }
    if (table::GameScore* score = context_.gameScore) score->AddTime(1);
    timer = 1;
    app().RequestFrameIn(engine::Clock::kFixedDeltaTime);
}

// ---- hints

table::Hint::Mode GameController::Hint() {
    const GameState state = GetGameState();
    table::Hint* hint = context_.hint;
    // Undefine tells the caller that no hint was started.
    if (!hint || state == GameState::UnStart || state == GameState::Complete || IsWin() ||
        hint->IsRunning() || IsAutoPlay())
        return table::Hint::Mode::Undefine;
    StopAutoHint();
    return hint->Start();
}

void GameController::HintMove(const std::vector<Card*>& cards, Stack& destination,
                              std::function<void()> callback) {
    table::HintCards* shown = table::HintCards::Create(*hintsParent, {0, 0, 0});
    // Kept weakly, so a hint that has already gone reads as null in StopUserHint.
    userHint = shown->Weak<table::HintCards>();
    if (cards.empty() && destination.GetStackType() == Stack::StackType::Main)
        shown->MainStack(destination, std::move(callback));
    else
        shown->MoveCards(cards, destination, std::move(callback));
}

void GameController::HintMainStack(Stack& destination, std::function<void()> callback) {
    table::HintCards* shown = table::HintCards::Create(*hintsParent, {0, 0, 0});
    userHint = shown->Weak<table::HintCards>();
    shown->MainStack(destination, std::move(callback));
}

void GameController::StopUserHint() {
    table::Hint* hint = context_.hint;
    // Solver hints end here too, since HintSolverMove sets the running flag and shows its cards
    // through the same userHint.
    if (hint && hint->IsRunning())
        if (table::HintCards* shown = userHint.Get()) {
            shown->Hide();
            userHint = {};
        }
    if (hint) hint->Stop();
}

void GameController::StartAutoHint() {
    if (ShareData::IsAutoHint() && context_.hintAuto) context_.hintAuto->Start();
}

void GameController::HintAutoCards(const std::vector<Card*>& cards) {
    // One automatic hint is shown at a time; the reference is freed by the callback when the hint
    // finishes, or by StopAutoHint.
    if (autoHint || IsAutoPlay() || !ShareData::IsAutoHint()) return;
    table::HintCards* shown = table::HintCards::Create(*hintsParent, {0, 0, 0});
    autoHint = shown->Weak<table::HintCards>();
    shown->Auto(cards, [this] { autoHint = {}; });
}

void GameController::HintAutoStack(Stack& destinationStack) {
    if (autoHint || IsAutoPlay() || !ShareData::IsAutoHint()) return;
    table::HintCards* shown = table::HintCards::Create(*hintsParent, {0, 0, 0});
    autoHint = shown->Weak<table::HintCards>();
    shown->Auto(destinationStack, [this] { autoHint = {}; });
}

void GameController::StopAutoHint() {
    if (table::HintCards* shown = autoHint.Get()) {
        shown->Hide();
        autoHint = {};
    }
    // Stopped even when nothing is shown, so that a hint still being waited for does not appear.
    // OnPointerUp starts the wait again.
    if (context_.hintAuto) context_.hintAuto->Stop();
}

void GameController::StopAllHint() {
    StopAutoHint();
    StopUserHint();
}

// ---- magic wand

std::optional<table::CardAndStack> GameController::FindMagicMoveAmong(const std::vector<Card*>& cards) const {
    const auto& stacks = context_.stacks;
    std::optional<table::CardAndStack> best;
    int candidates = 0;
    int bestRank = 0;
    for (Card* card : cards)
        for (int f = table::PileIds::FIRST_FOUNDATION; f <= table::PileIds::LAST_FOUNDATION; ++f) {
            if (!context_.currentGame->CardTest(*stacks[static_cast<std::size_t>(f)], *card)) continue;
            ++candidates;
            // The lowest rank wins and a tie keeps the card found first: of ranks 5, 3 and 3, the
            // first 3 is taken.
            if (!best || card->Rank < bestRank) {
                best.emplace(card->Id, f, 0);
                bestRank = card->Rank;
            }
            // A card counts once, with the first foundation that accepts it.
            break;
        }
    if (best) engine::Log::Info(fmt::format("cardAndStacks : {}", candidates));
    return best;
}

std::optional<table::CardAndStack> GameController::FindMagicMove() const {
    const auto& stacks = context_.stacks;
    std::vector<Card*> hidden;
    for (int i = 0; i <= context_.currentGame->GetLastTableauId(); ++i)
        for (Card* card : stacks[static_cast<std::size_t>(i)]->GetCards())
            if (!card->IsUp()) hidden.push_back(card);
    // The wand needs at least one face-down tableau card; without one, the other piles are not
    // searched either.
    if (hidden.empty()) return std::nullopt;
    if (auto found = FindMagicMoveAmong(hidden)) return found;
    std::vector<Card*> rest;
    // Searched only when no hidden tableau card fits a foundation, so uncovering the tableau has
    // priority.
    for (int i = table::PileIds::DISCARD1;
         i <= table::PileIds::MAIN_STACK && i < static_cast<int>(stacks.size()); ++i)
        for (Card* card : stacks[static_cast<std::size_t>(i)]->GetCards()) rest.push_back(card);
    auto found = FindMagicMoveAmong(rest);
    if (!found) engine::Log::Info("cardAndStacks : 0");
    return found;
}

bool GameController::StartMagicMove() {
    const auto target = FindMagicMove();
    Card* card = target ? target->GetCard() : nullptr;
    Stack* destination = target ? target->GetStack() : nullptr;
    if (!card || !destination) {
        engine::Log::Info("magic is null!");
        return false;
    }
    engine::Log::Info(fmt::format("magic ! stackId : {} card : {}", destination->id, card->ToString()));
    engine::Log::Info(fmt::format("orign stack : {}", card->GetStackId()));
    // Auto play stays on while the wand flies, which blocks presses, hints and winnable checks
    // until the callback ends it.
    context_.currentGame->SetAutoPlay(true);
    // The wand is created once and reused, so it is put back to its starting place for each
    // flight.
    if (!magicMove) magicMove = table::MagicMove::Create(*hintsParent, {0, 0, 0});
    magicMove->node().SetLocalPosition({0, 0, 0});
    // Card and stack may be gone when the wand arrives. The move is then skipped, but the rest of
    // the callback still runs, or auto play would stay on.
    auto cardRef = card->Weak<Card>();
    auto stackRef = destination->Weak<Stack>();
    magicMove->MoveTo(card->GetMagicMovePosition(), [this, cardRef, stackRef] {
        Card* c = cardRef.Get();
        Stack* s = stackRef.Get();
        if (c && s) {
            c->FlipUp(false);
            context_.MoveToStack(*c, *s, ShareData::OPTION_MAGIC, true, 0.3f);
            if (s->GetStackType() == Stack::StackType::Foundation) s->PlayOnSiteAnimation(1, 0.2f);
        }
        if (context_.recordList) context_.recordList->Reset();
        // Auto play has to end before CheckWinnable, which takes no position while it is on.
        if (context_.currentGame) context_.currentGame->SetAutoPlay(false);
        if (gameLogic_) gameLogic_->SaveAfterMove();
        CheckWinnable();
    });
    return true;
}

}  // namespace flow
