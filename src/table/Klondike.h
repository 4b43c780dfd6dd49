#pragma once
// Klondike: seven tableau columns, four foundations, the waste shown as three discard piles and the
// stock (pile ids in PileIds.h), in draw one and draw three.

#include <optional>
#include <vector>

#include "engine/Routine.h"
#include "table/CardGame.h"
#include "table/PileIds.h"

namespace table {

class Klondike : public CardGame {
  public:
    static constexpr int DISCARD1 = PileIds::DISCARD1;
    static constexpr int DISCARD2 = PileIds::DISCARD2;
    static constexpr int DISCARD3 = PileIds::DISCARD3;
    static constexpr int MAIN_STACK = PileIds::MAIN_STACK;

    explicit Klondike(TableContext& context);

    using CardGame::HintTest;

    void InitCardAndStack(engine::Node& parent) override;
    void DealCards() override;
    void SetStacks(bool isLandscape) override;
    void LoadCards() override {}
    Stack* DoubleTapTest(Card& card) override;
    bool CardTest(const Stack& stack, const Card& card) override;
    // 0 nothing happened, 1 cards were drawn, 2 the waste went back to the stock.
    int OnMainStackTouch() override;
    bool WinTest() override;
    std::optional<CardAndStack> HintTest(std::vector<Card*>& visited) override;
    bool AddCardToMovementGameTest(const Card& card) override;
    int AddPointsToScore(const std::vector<Card*>& cards, const std::vector<int>& originIDs,
                         const std::vector<int>& destinationIDs, bool isUndoMovement) override;
    void Load() override {}
    void Save() override {}
    void TestAfterMove() override;
    void AfterUndo() override {}
    void OnGameEnd() override {}
    int UndoCostScore() override { return 5; }
    bool AutoCompleteStartTest() override;
    std::optional<CardAndStack> AutoCompletePhaseTwo() override;
    void CheckEmptyDiscardStack() override;

    // The stock hint: the pile to show for "tap the stock", or none.
    [[nodiscard]] Stack* MainStackHint();
    void DoCheckEmptyDiscardStack(Stack& discard1, Stack& discard2, Stack& discard3);

  private:
    [[nodiscard]] Stack& Pile(int id) const { return StackAt(id); }
    engine::Routine DealRoutine();
    int Recycle();
    void DrawThree();
    void DrawOne();
    void FinishDraw(std::vector<Card*> cards, std::vector<Stack*> origins);
    [[nodiscard]] bool IsDrawThreeGame() const;
    void SetLandscapeStacks(int W, int H, bool leftHand);
    void Place(int id, int x, int y, Stack::StackType look) const;
    void BringWasteToFront() const;
    void SendWasteToBack() const;
    void SetPortraitStacks(int W, int H, bool leftHand);
};

}  // namespace table
