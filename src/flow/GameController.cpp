#include "flow/GameController.h"

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/audio/SoundBus.h"
#include "flow/GameLogic.h"
#include "flow/GameSaveHelper.h"
#include "flow/RectTools.h"
#include "flow/messages/EventManager.h"
#include "table/AutoComplete.h"
#include "table/Card.h"
#include "table/GameScore.h"
#include "table/HintAuto.h"
#include "table/HintCards.h"
#include "table/Klondike.h"
#include "table/MagicMove.h"
#include "table/MovingCards.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/Stack.h"

namespace flow {

using table::Card;
using table::ShareData;
using table::Stack;

namespace {

constexpr int kFirstFoundation = 7;
constexpr int kLastFoundation = 10;
constexpr int kFirstWastePile = 11;
constexpr int kMainPile = 14;

}  // namespace

GameController::GameController() = default;

GameController::~GameController() {
    if (!engine::App::Current()) return;
    auto& share = ShareData::Get();
    // The shared references must not outlive what they point to.
    if (share.currentGame == game_.get()) {
        share.currentGame = nullptr;
        share.movingCards = nullptr;
        share.autoComplete = nullptr;
        share.gameScore = nullptr;
        share.gameLogic = nullptr;
        share.recordList = nullptr;
        share.hint = nullptr;
        share.hintAuto = nullptr;
    }
}

void GameController::Awake() {
    engine::App& app = this->app();
    cardTable = app.FindWithTag(kCardTableTag);
    cardsParent = app.FindWithTag(kMoveCardParentTag);
    hintsParent = app.FindWithTag(kHintCardParentTag);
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
    auto& share = ShareData::Get();
    game_ = std::make_unique<table::Klondike>();
    currentGame = game_.get();
    movingCards_ = std::make_unique<table::MovingCards>(*cardsParent);
    movingCards = movingCards_.get();
    share.currentGame = currentGame;
    share.movingCards = movingCards;

    autoComplete_ = std::make_unique<table::AutoComplete>();
    share.autoComplete = autoComplete_.get();
    gameScore_ = std::make_unique<table::GameScore>();
    share.gameScore = gameScore_.get();
    gameLogic_ = std::make_unique<GameLogic>();
    share.gameLogic = gameLogic_.get();
    recordList_ = std::make_unique<table::RecordList>();
    share.recordList = recordList_.get();
    hint_ = std::make_unique<table::Hint>(this);
    share.hint = hint_.get();
    hintAuto_ = std::make_unique<table::HintAuto>(this);
    share.hintAuto = hintAuto_.get();

    currentGame->InitCardAndStack(*cardTable);
}

void GameController::SetupLayout(bool isLandscape, bool loadCards) {
    StopAutoHint();
    StopUserHint();
    currentGame->SetStacks(isLandscape);
    if (loadCards) currentGame->LoadCards();

    Stack::defaultSpacing() = Stack::CalculateDownSpacing(Card::scale());
    Stack::defaultFaceDownSpacing() = isLandscape ? 10.f : 20.f;
    auto& stacks = ShareData::Get().stacks;
    for (Stack* stack : stacks) stack->ApplyDefaultSpacing();

    for (std::size_t i = 0; i < stacks.size(); ++i) {
        Stack::SpacingDirection direction = Stack::SpacingDirection::NONE;
        if (currentGame->directions) {
            if (i < currentGame->directions->size()) direction = (*currentGame->directions)[i];
        } else if (stacks[i]->id <= currentGame->GetLastTableauId()) {
            direction = Stack::SpacingDirection::DOWN;
        }
        stacks[i]->SetSpacingDirection(direction);
    }
    currentGame->ApplyDirectionBorders(isLandscape);
    ShareData::UpdateStackSpacing();
}

void GameController::CheckLoadGame() {
    gameLogic_->LoadLatelyGame();
}

// ---- pointer

void GameController::OnPointerDown(const engine::PointerEventData& eventData) {
    StopAutoHint();
    StopUserHint();
    if (IsAutoPlay() || movingCards->MoveStarted() || onTapped) return;

    if (currentGame->HasMainStacks() && currentGame->TestIfMainStackTouched(eventData.position)) {
        if (currentGame->MainStackTouch() != 0) {
            if (auto* bus = EventManager::Instance()) bus->PostMessage(MsgType::Game_Card_Move);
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
    if (card->stack->IsStackCardMoving()) {
        ClearTap();
        return;
    }
    movingCards->Add(*card, card->GetScreenPosition().xy());
}

Card* GameController::FindTappedCard(const engine::PointerEventData& eventData) const {
    engine::Node* hit = eventData.pointerCurrentRaycast.Get();
    Card* card = hit ? hit->GetComponentInParent<Card>() : nullptr;
    if (!card || !card->stack) return nullptr;
    // A face-down card stands for the lowest face-up card of its pile.
    if (!card->IsUp()) card = card->stack->GetFirstUpCard();
    if (!card || !card->IsIdel()) return nullptr;
    return card;
}

void GameController::OnBeginDrag(const engine::PointerEventData& /*eventData*/) {
    if (!movingCards->MoveStarted()) movingCards->MoveStarted(true);
}

void GameController::OnDrag(const engine::PointerEventData& eventData) {
    if (movingCards->MoveStarted()) movingCards->Move(eventData.delta);
}

void GameController::OnEndDrag(const engine::PointerEventData& /*eventData*/) {
    movingCards->MoveStarted(false);
}

void GameController::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    StartAutoHint();
    if (movingCards->MoveStarted()) {
        Card* first = movingCards->First();
        Stack* destination = first ? GetIntersectingStack(*first) : nullptr;
        if (!destination) {
            movingCards->ReturnToOldPosition();
            onTapped.reset();
            return;
        }
        movingCards->MoveToDestination(*destination, true);
        AfterPlayerMove();
        return;
    }
    if (!onTapped) {
        ClearTap();
        return;
    }
    if (!DoubleTapCalculation()) {
        Shake(onTapped->GetCard());
        ClearTap();
        return;
    }
    AfterPlayerMove();
}

bool GameController::DoubleTapCalculation() {
    Card* card = onTapped->GetCard();
    Stack* pile = onTapped->GetStack();
    if (!card || !pile || card->stack != pile) return false;
    const bool allowed = pile->id <= currentGame->GetLastTableauId()
                             ? currentGame->HasFoundationStacks()
                             : currentGame->AddCardToMovementTest(*card);
    if (!allowed) return false;
    const auto destination = currentGame->DoubleTap(*card);
    Stack* target = destination ? destination->GetStack() : nullptr;
    if (!target) return false;
    movingCards->Reset();
    movingCards->Add(*card, card->GetScreenPosition().xy());
    movingCards->MoveToDestination(*target, true);
    return true;
}

void GameController::AfterPlayerMove() {
    PlaySound("se_placecard");
    CountMove();
    ClearTap();
}

void GameController::ClearTap() {
    onTapped.reset();
    movingCards->Reset();
}

Stack* GameController::GetIntersectingStack(const Card& card) const {
    const engine::Rect cardRect = RectTools::RectToScreenSpace(card.node());
    const auto& stacks = ShareData::Get().stacks;
    const int last = std::min(currentGame->GetLastFoundationID(), static_cast<int>(stacks.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        Stack* stack = stacks[static_cast<std::size_t>(i)];
        if (stack == card.stack) continue;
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
    for (int i = card->GetIndexOnStack(); i >= 0 && i < static_cast<int>(pile.size()); ++i)
        pile[static_cast<std::size_t>(i)]->Shake();
}

void GameController::PlaySound(const char* name) const {
    app().Service<engine::SoundBus>().Play(name);
}

void GameController::CountMove() const {
    if (gameScore_) gameScore_->AddStep();
}

// ---- queries

GameState GameController::GetGameState() const {
    return gameLogic_ ? gameLogic_->GetGameState() : GameState::UnStart;
}
bool GameController::IsWin() const {
    return gameLogic_ && gameLogic_->IsWin();
}
bool GameController::IsAutoPlay() const {
    return currentGame && currentGame->IsAutoPlay();
}
bool GameController::IsUpdateGamePlay() const {
    return currentGame && currentGame->IsUpdateGamePlay();
}
int GameController::GetGameDifficulty() const {
    return GameSaveHelper::GetGameDifficulty();
}

bool GameController::IsCardMoving() const {
    for (const Card* card : ShareData::Get().cards)
        if (card && !card->IsIdel()) return true;
    return false;
}

// ---- clock

void GameController::Update() {
    const float dt = app().clock().deltaTime();
    if (hintAuto_) hintAuto_->Update(dt);
    // A phone runs no frames in the background; a desktop window still does, and they are not play.
    if (!app().isPaused()) GameTime(dt);
}

void GameController::GameTime(float deltaTime) {
    if (!startTimer) return;
    timer -= deltaTime;
    // A window asleep on a still table wakes on the second, or the overshoot dropped here would grow,
    // and again at the fixed step that shows the new time.
    if (timer > 0) {
        app().RequestFrameIn(timer);
        return;
    }
    if (gameScore_) gameScore_->AddTime(1);
    timer = 1;
    app().RequestFrameIn(engine::Clock::kFixedDeltaTime);
}

// ---- hints

table::Hint::Mode GameController::Hint() {
    const GameState state = GetGameState();
    if (state == GameState::UnStart || state == GameState::Complete || IsWin() || hint_->IsRunning() ||
        IsAutoPlay())
        return table::Hint::Mode::Undefine;
    StopAutoHint();
    return hint_->Start();
}

void GameController::HintMove(const std::vector<Card*>& cards, Stack& destination,
                              std::function<void()> callback) {
    table::HintCards* shown = table::HintCards::Create(*hintsParent, {0, 0, 0});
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
    if (hint_ && hint_->IsRunning())
        if (table::HintCards* shown = userHint.Get()) {
            shown->Hide();
            userHint = {};
        }
    if (hint_) hint_->Stop();
}

void GameController::StartAutoHint() {
    if (ShareData::IsAutoHint() && hintAuto_) hintAuto_->Start();
}

void GameController::HintAutoCards(const std::vector<Card*>& cards) {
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
    if (hintAuto_) hintAuto_->Stop();
}

void GameController::StopAllHint() {
    StopAutoHint();
    StopUserHint();
}

// ---- magic wand

std::optional<table::CardAndStack> GameController::FindMagicMoveAmong(const std::vector<Card*>& cards) const {
    const auto& stacks = ShareData::Get().stacks;
    std::optional<table::CardAndStack> best;
    int candidates = 0;
    int bestRank = 0;
    for (Card* card : cards)
        for (int f = kFirstFoundation; f <= kLastFoundation; ++f) {
            if (!currentGame->CardTest(*stacks[static_cast<std::size_t>(f)], *card)) continue;
            ++candidates;
            if (!best || card->Rank < bestRank) {
                best.emplace(card->Id, f, 0);
                bestRank = card->Rank;
            }
            break;
        }
    if (best) engine::Log::Info(fmt::format("cardAndStacks : {}", candidates));
    return best;
}

std::optional<table::CardAndStack> GameController::FindMagicMove() const {
    const auto& stacks = ShareData::Get().stacks;
    std::vector<Card*> hidden;
    for (int i = 0; i <= currentGame->GetLastTableauId(); ++i)
        for (Card* card : stacks[static_cast<std::size_t>(i)]->GetCards())
            if (!card->IsUp()) hidden.push_back(card);
    if (hidden.empty()) return std::nullopt;
    if (auto found = FindMagicMoveAmong(hidden)) return found;
    std::vector<Card*> rest;
    for (int i = kFirstWastePile; i <= kMainPile && i < static_cast<int>(stacks.size()); ++i)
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
    currentGame->SetAutoPlay(true);
    if (!magicMove) magicMove = table::MagicMove::Create(*hintsParent, {0, 0, 0});
    magicMove->node().SetLocalPosition({0, 0, 0});
    auto cardRef = card->Weak<Card>();
    auto stackRef = destination->Weak<Stack>();
    magicMove->MoveTo(card->GetMagicMovePosition(), [this, cardRef, stackRef] {
        Card* c = cardRef.Get();
        Stack* s = stackRef.Get();
        if (c && s) {
            c->FlipUp(false);
            ShareData::MoveToStack(*c, *s, ShareData::OPTION_MAGIC, true, 0.3f);
            if (s->GetStackType() == Stack::StackType::Foundation) s->PlayOnSiteAnimation(1, 0.2f);
        }
        if (recordList_) recordList_->Reset();
        if (currentGame) currentGame->SetAutoPlay(false);
        if (gameLogic_) gameLogic_->SaveAfterMove();
    });
    return true;
}

}  // namespace flow
