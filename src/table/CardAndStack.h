#pragma once
// A proposed move: a card (or -1 for a tap on the stock), a destination pile and the hint rule
// that produced it (0 when it is not a hint).

#include <string>

namespace table {

class Card;
class Stack;

class CardAndStack {
  public:
    CardAndStack(int cardId, int stackId, int action);
    CardAndStack(const Card& card, const Stack& stack, int action);

    int cardId = -1;
    int stackId = -1;
    int hintAction = 0;

    // The table card with cardId; nullptr for -1 (or an id outside the table).
    [[nodiscard]] Card* GetCard() const;
    // The table pile with stackId; nullptr when outside the table.
    [[nodiscard]] Stack* GetStack() const;
    [[nodiscard]] int GetCardId() const { return cardId; }
    [[nodiscard]] int GetStackId() const { return stackId; }

    [[nodiscard]] std::string ToString() const;
};

}  // namespace table
