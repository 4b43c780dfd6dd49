#pragma once
// The cards the player is dragging or has tapped: the pressed card first, then the cards above it.
// They keep their piles while dragged; only their pictures ride the drag layer.

#include <vector>

#include "engine/Math.h"

namespace engine {
class Node;
}

namespace table {

class Card;
class Stack;
class TableContext;

class MovingCards {
  public:
    // `cardsGo` is the drag layer (tag "GameMoveCardParent").
    MovingCards(TableContext& context, engine::Node& cardsGo);

    std::vector<Card*> cardList;
    bool moveStarted = false;
    engine::Vector2 screenPosition{};
    engine::Vector2 localPosition{};
    float spacing = 0;
    engine::Node* cardsGo = nullptr;

    void Add(Card& card) { Add(card, {0, 0}); }
    void Add(Card& card, engine::Vector2 startPosition);
    [[nodiscard]] bool MoveStarted() const { return moveStarted; }
    // Setting it lifts the cards onto the drag layer.
    void MoveStarted(bool value);
    void Move(engine::Vector2 offset);
    void MoveToDestination(Stack& destination, bool anim);
    void ReturnToOldPosition();
    void Reset();
    [[nodiscard]] bool IsEmpty() const { return cardList.empty(); }
    [[nodiscard]] bool HasCards() const { return !cardList.empty(); }
    [[nodiscard]] int GetSize() const { return static_cast<int>(cardList.size()); }
    [[nodiscard]] Card* First() const { return cardList.empty() ? nullptr : cardList.front(); }
    // Fewer than two cards; an empty list counts as single (the foundation rule reads this).
    [[nodiscard]] bool HasSingleCard() const { return cardList.size() < 2; }
    [[nodiscard]] float GetPositionY(float y, int index) const {
        return y - spacing * static_cast<float>(index);
    }

  private:
    [[nodiscard]] engine::Vector2 ToTablePoint(engine::Vector2 screen) const;
    void Lift();

    TableContext& context_;
};

}  // namespace table
