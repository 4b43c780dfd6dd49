/*
 * Gives card games their common groundwork: which pile ids play which role, whether a card or run
 * fits by rank and colour, and how large cards are on the table. The setters store boundary ids
 * that the role tests and pile getters read later, so configuration has to come first. The role
 * tests work on id ranges, which relies on foundations being numbered after the tableau and main
 * piles after the discard piles. Piles and card sizes live in the shared table context, not here.
 */
#include "table/CardGame.h"

#include <algorithm>

#include "engine/Node.h"
#include "table/Card.h"
#include "table/ShareData.h"
#include "table/TableContext.h"

namespace table {

// ---- pile roles

bool CardGame::MainStacksContain(int id) const {
    // There is no upper bound: if the first main pile is 12, ids 12, 13 and above all count as
    // main.
    return hasMainStacks && id >= firstMainStackID;
}

bool CardGame::DiscardStacksContain(int id) const {
    // The first main id closes this range, so the answer also depends on SetMainStackIDs. With
    // discard from 11 and main from 12, only 11 matches.
    return hasDiscardStacks && firstDiscardStackID <= id && id < firstMainStackID;
}

bool CardGame::FoundationStacksContain(int id) const {
    return hasFoundationStacks && lastTableauID < id && id <= lastFoundationID;
}

// ---- configuration

void CardGame::SetNumberOfDecks(int number) {
    // The number is used as the length of the card list, one slot per card. Old pointers are
    // dropped and each slot is null until filled, which is why loops over the lists test for null.
    context_.cards.assign(static_cast<std::size_t>(number), nullptr);
}

void CardGame::SetNumberOfStacks(int number) {
    context_.stacks.assign(static_cast<std::size_t>(number), nullptr);
}

void CardGame::SetMainStackIDs(std::vector<int> IDs) {
    mainStackIDs = std::move(IDs);
    hasMainStacks = true;
    // The list must not be empty, as front() has no defined result then. Its first pile also
    // becomes the one GetDealStack returns.
    dealFromID = firstMainStackID = mainStackIDs.front();
}

void CardGame::SetFoundationStackIDs(std::vector<int> IDs) {
    foundationStackIDs = std::move(IDs);
    hasFoundationStacks = true;
    lastFoundationID = foundationStackIDs.back();
}

void CardGame::SetTableauStackIDs(const std::vector<int>& IDs) {
    // Only the last id is kept; the foundation range starts just after it.
    lastTableauID = IDs.back();
}

void CardGame::SetDiscardStackIDs(std::vector<int> IDs) {
    discardStackIDs = std::move(IDs);
    hasDiscardStacks = true;
    firstDiscardStackID = discardStackIDs.front();
}

void CardGame::SetDirections(const std::vector<int>& newDirections) {
    // Built aside and moved in at the end, so the old directions are replaced as a whole, with one
    // entry per input and NONE for an unknown code.
    std::vector<Stack::SpacingDirection> mapped;
    mapped.reserve(newDirections.size());
    for (int d : newDirections) {
        switch (d) {
            case 1:
                mapped.push_back(Stack::SpacingDirection::DOWN);
                break;
            case 2:
                mapped.push_back(Stack::SpacingDirection::UP);
                break;
            case 3:
                mapped.push_back(Stack::SpacingDirection::LEFT);
                break;
            case 4:
                mapped.push_back(Stack::SpacingDirection::RIGHT);
                break;
            default:
                mapped.push_back(Stack::SpacingDirection::NONE);
                break;
        }
    }
    directions = std::move(mapped);
}

void CardGame::SetCardFamilies(int p1, int p2, int p3, int p4) {
    // All four values are checked before the assignment, so a throw leaves the previous order in
    // place.
    for (int p : {p1, p2, p3, p4})
        if (p < 1 || p > 4) throw CardGameException("Card families can be between 1 and 4");
    cardDrawablesOrder = {p1, p2, p3, p4};
}

// ---- queries

Stack& CardGame::StackAt(int id) const {
    Stack* stack = context_.StackAt(id);
    // Throwing here lets the getters built on this return a reference without a null test of their
    // own.
    if (!stack) throw CardGameException("No stack " + std::to_string(id) + " on the table");
    return *stack;
}

Stack& CardGame::GetMainStack() const {
    if (mainStackIDs.empty() || mainStackIDs.front() == -1)
        throw CardGameException("No main stack specified");
    return StackAt(mainStackIDs.front());
}

Stack& CardGame::GetDealStack() const {
    return StackAt(dealFromID);
}

Stack& CardGame::GetDiscardStack() const {
    if (firstDiscardStackID == -1) throw CardGameException("No discard stack specified");
    return StackAt(firstDiscardStackID);
}

int CardGame::GetLastTableauId() const {
    if (lastTableauID == -1) throw CardGameException("No last tableau stack specified");
    return lastTableauID;
}

Stack& CardGame::GetLastTableauStack() const {
    return StackAt(GetLastTableauId());
}

// ---- entry points

void CardGame::DealNewGame() {
    DealCards();
    Load();
}

bool CardGame::TestIfMainStackTouched(engine::Vector2 screenPoint) const {
    if (!hasMainStacks) return false;
    const auto& stacks = context_.stacks;
    for (int id : mainStackIDs) {
        if (id < 0 || id >= static_cast<int>(stacks.size()) || !stacks[static_cast<std::size_t>(id)])
            continue;
        if (stacks[static_cast<std::size_t>(id)]->node().ContainsScreenPoint(screenPoint)) return true;
    }
    return false;
}

std::optional<CardAndStack> CardGame::DoubleTap(Card& card) {
    if (Stack* destination = DoubleTapTest(card)) return CardAndStack(card, *destination, 0);
    return std::nullopt;
}

std::optional<CardAndStack> CardGame::HintTest() {
    // A fresh list for each search, so nothing visited in one hint search carries over to the
    // next.
    std::vector<Card*> visited;
    return HintTest(visited);
}

// Colour is the parity of the suit number: suits 1 and 3 share a colour, 1 and 2 alternate.
// SAME_FAMILY compares the suit itself, so 1 and 3 fail there.
bool CardGame::ColorRule(const Card& below, const Card& card, PlayMode mode) {
    switch (mode) {
        case PlayMode::SAME_COLOR:
            return below.Color % 2 == card.Color % 2;
        case PlayMode::ALTERNATING_COLOR:
            return below.Color % 2 != card.Color % 2;
        case PlayMode::DOESNT_MATTER:
            return true;
        case PlayMode::SAME_FAMILY:
            return below.Color == card.Color;
    }
    return false;
}

bool CardGame::CanCardBePlaced(const Stack& stack, const Card& card, PlayMode mode,
                               PlayMode3 direction) const {
    const Card* top = stack.GetTopCard();
    // An empty pile takes any card here, whatever the mode, so a game that limits what may start a
    // pile has to test that itself.
    if (!top) return true;
    if (!ColorRule(*top, card, mode)) return false;
    // Descending puts a 7 on an 8; the other direction puts an 8 on a 7.
    if (direction == PlayMode3::DESCENDING) return top->Rank == card.Rank + 1;
    return card.Rank == top->Rank + 1;
}

// Checks that the cards from index to the top form one face-up run, each a rank lower than the
// card before it. Ranks 9, 8, 7 pass and 9, 7 fail. A lone face-up top card passes.
bool CardGame::TestCardsUpToTop(const Stack& stack, int index, PlayMode mode) const {
    const int size = stack.GetSize();
    if (index < 0 || index >= size) return false;
    for (int i = index; i < size; ++i) {
        const Card& c = *stack.GetCard(i);
        if (!c.isUp) return false;
        // The first card of the run has no partner inside it, so it is not compared with the card
        // it lies on.
        if (i == index) continue;
        const Card& previous = *stack.GetCard(i - 1);
        if (c.Rank != previous.Rank - 1 || !ColorRule(previous, c, mode)) return false;
    }
    return true;
}

bool CardGame::SameCardOnOtherStack(const Card& card, const Stack& otherStack, PlayMode2 mode2) const {
    if (!card.stack) return false;
    // The comparison uses the card that this one lies on, not the card itself; a face-down one
    // never counts as a match.
    const Card* below = card.stack->GetCard(card.GetIndexOnStack() - 1);
    const Card* other = otherStack.GetTopCard();
    if (!below || !below->isUp || !other) return false;
    switch (mode2) {
        case PlayMode2::SAME_VALUE:
            return below->Rank == other->Rank;
        case PlayMode2::SAME_VALUE_AND_FAMILY:
            return below->Rank == other->Rank && below->Color == other->Color;
        case PlayMode2::SAME_VALUE_AND_COLOR:
            return below->Rank == other->Rank && below->Color % 2 == other->Color % 2;
    }
    return false;
}

// ---- layout

void CardGame::SetUpCardWidth(bool isLandscape, int portraitValue, int landscapeValue, int offset) {
    const int n = isLandscape ? landscapeValue : portraitValue;
    // Integer division over n columns and n + 1 margins: a table 700 wide with 7 columns and
    // offset 10 gives (700 - 80) / 7 = 88. n must not be zero.
    context_.cardWidth = (ShareData::GetGameTableWidth(isLandscape) - offset * (n + 1)) / n;
    // Derived from the width already rounded down, and the height from this scale in turn, so the
    // order matters for the card to keep its proportions.
    context_.cardScale = float(context_.cardWidth) / float(ShareData::CARD_WIDTH);
    context_.cardHeight = static_cast<int>(context_.cardScale * float(ShareData::CARD_HEIGHT));
    const float s = context_.cardScale;
    for (Card* card : context_.cards)
        if (card) card->node().SetLocalScale({s, s, 1});
    for (Stack* stack : context_.stacks) {
        if (!stack) continue;
        stack->SetBgImageScale({s, s, 1});
        stack->node().SetSize({float(context_.cardWidth), float(context_.cardHeight)});
    }
}

int CardGame::SetUpHorizontalSpacing(bool isLandscape, int numberOfCards, int divider) {
    // Uses the current card width, so SetUpCardWidth has to run first. Seven cards of 88 on a 700
    // table with divider 8 leave 84 / 8 = 10.
    const int gap =
        (ShareData::GetGameTableWidth(isLandscape) - numberOfCards * context_.cardWidth) / divider;
    // Caps a wide gap at half a card; a negative gap, when the cards are wider than the table,
    // passes through unchanged.
    return std::min(gap, context_.cardWidth / 2);
}

void CardGame::ApplyDirectionBorders(bool isLandscape) {
    // The spacing limit depends on orientation, so it is handed to each pile present.
    for (Stack* stack : context_.stacks)
        if (stack) stack->SetSpacingMax(isLandscape);
}

}  // namespace table
