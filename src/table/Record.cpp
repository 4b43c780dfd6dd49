// RecordList::Record: one player action of the undo history.

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/PileIds.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace table {

namespace {

constexpr float UNDO_DURATION = 0.3f;

}  // namespace

// Takes each card's present pile as its origin, so the record must be built before the cards move.
RecordList::Record::Record(TableContext& table, const std::vector<Card*>& cards) : table_(&table) {
    for (Card* card : cards) Append(card, card ? card->stack : nullptr, 0);
}

RecordList::Record::Record(TableContext& table, const std::vector<Card*>& cards, Stack& origin)
    : table_(&table) {
    for (Card* card : cards) Append(card, &origin, 0);
}

RecordList::Record::Record(TableContext& table, const std::vector<Card*>& cards,
                           const std::vector<Stack*>& origins)
    : table_(&table) {
    // Pairs by position: 3 cards with 2 origins give two entries, and the surplus card is dropped.
    const std::size_t n = std::min(cards.size(), origins.size());
    for (std::size_t i = 0; i < n; ++i) Append(cards[i], origins[i], 0);
}

// Rebuilds a record from saved ids. A bad card or pile id drops the whole entry, which keeps the
// lists aligned; a missing order falls back to group 0, and a flip id without a card is passed
// over.
RecordList::Record::Record(TableContext& table, const RecordSaveData& data) : table_(&table) {
    for (std::size_t i = 0; i < data.cards.size(); ++i) {
        Card* card = table.CardAt(data.cards[i]);
        Stack* origin = i < data.origins.size() ? table.StackAt(data.origins[i]) : nullptr;
        if (!card || !origin) {
            engine::Log::Warning(fmt::format("RecordList: saved entry {} names no card or pile, dropped", i));
            continue;
        }
        Append(card, origin, i < data.orders.size() ? data.orders[i] : 0);
    }
    for (const int id : data.flips)
        if (Card* card = table.CardAt(id)) flipCards.push_back(card);
}

void RecordList::Record::Append(Card* card, Stack* origin, int group) {
    // The three lists stay aligned: an entry without a card or a pile could not be undone.
    if (!card || !origin) return;
    cardList.push_back(card);
    originsStackList.push_back(origin);
    moveOrder.push_back(group);
}

void RecordList::Record::AddInFront(const std::vector<Card*>& cards, const std::vector<Stack*>& stacks) {
    Record front(*table_, cards, stacks);
    // Frees group 0 for the new entries: orders {0, 0, 1} with two cards put in front become {0,
    // 0, 1, 1, 2}. UndoMore takes the lowest group first, so the new entries go back first.
    for (int& group : moveOrder) ++group;
    cardList.insert(cardList.begin(), front.cardList.begin(), front.cardList.end());
    originsStackList.insert(originsStackList.begin(), front.originsStackList.begin(),
                            front.originsStackList.end());
    moveOrder.insert(moveOrder.begin(), front.moveOrder.begin(), front.moveOrder.end());
}

// Turns the recorded flips face down again and leaves cards already face down alone; moving cards
// back is UndoMore's work.
void RecordList::Record::Undo() {
    // A copy: turning cards may touch the history.
    const std::vector<Card*> flips = flipCards;
    for (Card* card : flips)
        if (card->IsUp()) card->FlipWithAnim();
}

// Sends back one group per call. Orders {0, 0, 1} need two calls: the first moves two cards, the
// second the last one, and a further call does nothing.
void RecordList::Record::UndoMore() {
    if (cardList.empty()) return;
    const int group = *std::min_element(moveOrder.begin(), moveOrder.end());
    // Asked before the entries are erased, since their origins are what it looks at.
    const bool discardInvolved = TouchesDiscardPile();

    std::vector<Card*> cards;
    std::vector<Stack*> origins;
    for (std::size_t i = 0; i < cardList.size(); ++i) {
        if (moveOrder[i] != group) continue;
        cards.push_back(cardList[i]);
        origins.push_back(originsStackList[i]);
    }
    // Removed by position, so the three lists stay aligned even for a restored record whose groups
    // are not in order.
    for (std::size_t i = cardList.size(); i-- > 0;) {
        // Going from the end, an erase shifts only positions already visited.
        if (moveOrder[i] != group) continue;
        const auto at = static_cast<std::ptrdiff_t>(i);
        cardList.erase(cardList.begin() + at);
        originsStackList.erase(originsStackList.begin() + at);
        moveOrder.erase(moveOrder.begin() + at);
    }

    // The entries have already left the record here, so the local copies alone describe the move.
    table_->MoveToStack(cards, origins, ShareData::OPTION_UNDO, true, UNDO_DURATION);

    if (discardInvolved) {
        // discard1 drawn on top of the waste fan.
        for (const int id : {PileIds::DISCARD3, PileIds::DISCARD2, PileIds::DISCARD1})
            if (Stack* pile = table_->StackAt(id)) pile->node().SetAsLastSibling();
    }
}

// Looks at the origins of all entries still in the record, not just the group being undone, and
// answers false without a current game.
bool RecordList::Record::TouchesDiscardPile() const {
    const CardGame* game = table_->currentGame;
    if (!game) return false;
    return std::any_of(originsStackList.begin(), originsStackList.end(),
                       [game](const Stack* pile) { return game->DiscardStacksContain(pile->id); });
}

// Stores ids instead of pointers. Position i in cards, origins and orders describes one entry,
// which the restoring constructor relies on; flips is a separate list.
RecordSaveData RecordList::Record::GetSaveData() const {
    RecordSaveData data;
    for (const Card* card : cardList) data.cards.push_back(card->Id);
    for (const Stack* pile : originsStackList) data.origins.push_back(pile->id);
    data.orders = moveOrder;
    for (const Card* card : flipCards) data.flips.push_back(card->Id);
    return data;
}

}  // namespace table
