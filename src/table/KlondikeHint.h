#pragma once
// The Klondike hint search: seven rules tried in order, the first that finds a move answers it.
// Piles are scanned in index order; every placement goes through Card::Test.

#include <optional>
#include <vector>

#include "table/CardAndStack.h"

namespace table {

class Card;
class Klondike;
class Stack;

class KlondikeHint {
  public:
    explicit KlondikeHint(Klondike& game);

    // The search does not read `visited`: asking again gives the same answer.
    [[nodiscard]] std::optional<CardAndStack> HintTest(const std::vector<Card*>& visited) const;
    // The stock to show for "tap the stock", or none.
    [[nodiscard]] Stack* MainStackHint() const;

  private:
    [[nodiscard]] std::optional<CardAndStack> UncoverHiddenCard() const;       // action 1
    [[nodiscard]] std::optional<CardAndStack> EmptyColumn() const;             // action 2
    [[nodiscard]] std::optional<CardAndStack> TableauToFoundation() const;     // action 3
    [[nodiscard]] std::optional<CardAndStack> WasteCard() const;               // action 4
    [[nodiscard]] std::optional<CardAndStack> Stock() const;                   // action 5
    [[nodiscard]] std::optional<CardAndStack> FoundationCardDown() const;      // action 6
    [[nodiscard]] std::optional<CardAndStack> FreeNextFoundationCard() const;  // action 7

    // The first column other than `skip` that the card passes, or -1.
    [[nodiscard]] int FirstColumnAccepting(const Card& card, int skip) const;
    [[nodiscard]] bool WasteCanLeadSomewhere() const;
    [[nodiscard]] bool IsDrawOneGame() const;
    [[nodiscard]] Stack& Pile(int id) const;

    Klondike& game_;
    const std::vector<Stack*>& stacks_;
};

}  // namespace table
