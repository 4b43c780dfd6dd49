/*
 * Keeps a proposed move as plain ids and looks the card and pile up on each request, with the id
 * as index into the current table's lists. The same move can therefore resolve differently once
 * those lists change.
 */
#include "table/CardAndStack.h"

#include <fmt/format.h>

#include "table/Card.h"
#include "table/ShareData.h"
#include "table/Stack.h"

namespace table {

CardAndStack::CardAndStack(int cardId_, int stackId_, int action)
    : cardId(cardId_), stackId(stackId_), hintAction(action) {}

CardAndStack::CardAndStack(const Card& card, const Stack& stack, int action)
    : cardId(card.Id), stackId(stack.id), hintAction(action) {}

Card* CardAndStack::GetCard() const {
    const auto& cards = ShareData::Get().cards;
    // The negative test must precede the cast, which would turn -1 into a huge index.
    if (cardId < 0 || cardId >= static_cast<int>(cards.size())) return nullptr;
    return cards[static_cast<std::size_t>(cardId)];
}

Stack* CardAndStack::GetStack() const {
    const auto& stacks = ShareData::Get().stacks;
    if (stackId < 0 || stackId >= static_cast<int>(stacks.size())) return nullptr;
    return stacks[static_cast<std::size_t>(stackId)];
}

std::string CardAndStack::ToString() const {
    const Card* card = GetCard();
    // A stock tap has no card, so its text reads "card = null".
    return fmt::format("[CardAndStack] card = {0} , stackId = {1}", card ? card->ToString() : "null",
                       stackId);
}

}  // namespace table
