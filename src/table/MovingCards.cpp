/*
 * Holds the cards picked up by a press and carries them until they land on a pile or go back. Add
 * fills the list, MoveStarted(true) puts the cards on the drag layer, Move shifts that layer, and
 * MoveToDestination or ReturnToOldPosition ends the move by emptying the list. Neither ending
 * clears moveStarted; Reset does.
 */
#include "table/MovingCards.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/ShareData.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace table {

namespace {

// The waste re-fill waits one frame, so the drop's own bookkeeping is done first.
engine::Routine RefillWasteNextFrame(TableContext& table) {
    co_await engine::WaitFrames(1);
    if (CardGame* game = table.currentGame) game->CheckEmptyDiscardStack();
}

}  // namespace

MovingCards::MovingCards(TableContext& context, engine::Node& dragLayer)
    : cardsGo(&dragLayer), context_(context) {}

// Falls back to the drag layer's parent when the tag finds nothing, and to the raw screen point
// when the conversion fails.
engine::Vector2 MovingCards::ToTablePoint(engine::Vector2 screen) const {
    const engine::Node* table = cardsGo->app().FindWithTag("GameTable");
    if (!table) table = cardsGo->parent();
    engine::Vector2 local = screen;
    if (table && !table->ScreenPointToLocalPoint(screen, local)) local = screen;
    return local;
}

void MovingCards::Add(Card& card, engine::Vector2 startPosition) {
    screenPosition = startPosition;
    localPosition = ToTablePoint(startPosition);
    spacing = card.stack ? card.stack->spacing : 0;
    if (!card.stack) {
        card.SaveOldPosition();
        cardList.push_back(&card);
        return;
    }
    const auto& pile = card.stack->GetCards();
    // Takes the pressed card and those above it: index 4 in a pile of 7 adds cards 4, 5 and 6.
    for (int i = card.GetIndexOnStack(); i < static_cast<int>(pile.size()); ++i) {
        Card* c = pile[static_cast<std::size_t>(i)];
        c->SaveOldPosition();
        cardList.push_back(c);
    }
}

void MovingCards::MoveStarted(bool value) {
    moveStarted = value;
    if (value) Lift();
}

void MovingCards::Lift() {
    cardsGo->SetLocalPosition({localPosition, 0});
    for (std::size_t i = 0; i < cardList.size(); ++i) {
        cardList[i]->SetParent(*cardsGo, true);
        cardList[i]->SetPosition({0, -spacing * static_cast<float>(i), 0});
    }
}

void MovingCards::Move(engine::Vector2 offset) {
    screenPosition += offset;
    // Converted afresh from the summed screen position, because a screen offset need not have the
    // same length on the table.
    localPosition = ToTablePoint(screenPosition);
    cardsGo->SetLocalPosition({localPosition, 0});
}

void MovingCards::MoveToDestination(Stack& destination, bool anim) {
    if (cardList.empty()) return;
    // Read before the move, as the steps below need the pile the cards came from.
    Stack* origin = cardList.front()->stack;
    context_.MoveToStack(cardList, destination, 0, anim, 0.3f);

    CardGame* game = context_.currentGame;
    // Checked after the move, when the top card is the one the moved cards lay on; only a
    // face-down card in a column is turned.
    if (origin && game && !origin->IsEmpty() && origin->id <= game->lastTableauID &&
        !origin->GetTopCard()->isUp)
        origin->GetTopCard()->FlipWithAnim();
    if (destination.GetStackType() == Stack::StackType::Foundation) {
        engine::Log::Debug("PlayOnSiteAnimation");
        destination.PlayOnSiteAnimation(1, 0.2f);
    }
    if (origin && game && game->DiscardStacksContain(origin->id))
        context_.StartRoutine(RefillWasteNextFrame(context_));
    cardList.clear();
}

void MovingCards::ReturnToOldPosition() {
    for (Card* card : cardList) card->ReturnToOldPosition();
    cardList.clear();
    cardsGo->SetLocalPosition({0, 0, 0});
}

// Forgets the cards without sending them back to their old positions.
void MovingCards::Reset() {
    moveStarted = false;
    cardList.clear();
    cardsGo->SetLocalPosition({0, 0, 0});
}

}  // namespace table
