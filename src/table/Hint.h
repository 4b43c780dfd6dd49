#pragma once
// The hint button's logic: runs the rules engine's search and has the game controller show the
// answer, ghost cards gliding to their destination or a frame on the stock.

#include <functional>
#include <vector>

namespace table {

class Card;
class Stack;
class TableContext;

class Hint {
  public:
    enum class Mode { Undefine = 0, Null = 1, MoveCard = 2, TapStack = 3 };

    // What the game controller does for the hints (it sits above the table).
    class Presenter {
      public:
        virtual ~Presenter() = default;
        virtual void HintMove(const std::vector<Card*>& cards, Stack& destination,
                              std::function<void()> callback) = 0;
        virtual void HintMainStack(Stack& destination, std::function<void()> callback) = 0;
        virtual void HintAutoCards(const std::vector<Card*>& cards) = 0;
        virtual void HintAutoStack(Stack& destinationStack) = 0;
    };

    static constexpr int MAX_NUMBER_OF_HINTS = 1;

    Hint(TableContext& context, Presenter* gameController);

    bool isRunning = false;
    std::vector<Card*> visited;
    Presenter* gameController = nullptr;

    Mode Start();
    Mode MoveCard();
    void Stop() { isRunning = false; }
    [[nodiscard]] bool IsRunning() const { return isRunning; }
    // The same search, showing nothing.
    [[nodiscard]] Mode TestHint();

    // The card and every card above it in its pile.
    [[nodiscard]] static std::vector<Card*> CardsFrom(Card& card);

  private:
    TableContext& context_;
};

}  // namespace table
