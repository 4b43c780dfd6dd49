/*
 * Plays single steps of the game on hand-laid tables and checks where the cards end up, what the
 * history records and what a step costs. Cards are given by id from bottom to top, and Lay adds to
 * what a pile already holds. Stock taps move cards at once, so the piles are read right after the
 * call; the deal, and the re-fill after a waste card is played, need the app clock to run. The
 * waste is spread over three piles with discard1 in front, and its oldest cards lie deepest in
 * discard3.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "table/TableFixture.h"

namespace table::testing {
namespace {

constexpr int D1 = Klondike::DISCARD1;
constexpr int D2 = Klondike::DISCARD2;
constexpr int D3 = Klondike::DISCARD3;
constexpr int STOCK = Klondike::MAIN_STACK;

class KlondikeTest : public TableFixture {
  protected:
    KlondikeTest() {
        for (int c = 0; c <= 6; ++c) pile(c).SetSpacingDirection(Stack::SpacingDirection::DOWN);
        for (Stack* s : context.stacks) {
            s->ApplyDefaultSpacing();
            // Set after ApplyDefaultSpacing so that no default can replace it.
            s->spacingMax = 10000;
        }
    }

    int FaceUpCount() {
        int n = 0;
        for (Card* c : context.cards) n += c->isUp ? 1 : 0;
        return n;
    }

    // Needs a recorded move: back() on an empty list is undefined.
    const RecordList::Record& LastRecord() { return recordList->records.back(); }
    // Runs parallel to RecordOrigins: the card at an index came from the pile at the same index
    // there.
    std::vector<int> RecordCards() {
        std::vector<int> ids;
        for (Card* c : LastRecord().cardList) ids.push_back(c->Id);
        return ids;
    }
    std::vector<int> RecordOrigins() {
        std::vector<int> ids;
        for (Stack* s : LastRecord().originsStackList) ids.push_back(s->id);
        return ids;
    }
};

// ---- the deal

TEST_F(KlondikeTest, DealsRowByRowOneCardEveryHundredthThenTurnsTheTops) {
    std::vector<int> deck(52);
    // Ids in order make each dealt place predictable: 51 is on top of the stock and 0 at its
    // bottom.
    std::iota(deck.begin(), deck.end(), 0);
    Lay(STOCK, deck);

    game->DealCards();
    EXPECT_TRUE(game->IsAutoPlay());
    EXPECT_EQ(pile(0).GetSize(), 1);  // the first card goes at once
    EXPECT_EQ(pile(STOCK).GetSize(), 51);
    // The deal needs 1 + 2 + ... + 7 = 28 cards. One is gone already, so 27 steps follow and the
    // last leaves 51 - 27 = 24.
    for (int k = 1; k < 28; ++k) {
        app.Step(0.01f);
        ASSERT_EQ(pile(STOCK).GetSize(), 51 - k) << "after step " << k;
    }
    // One step more must not deal a 29th card.
    app.Step(0.01f);
    EXPECT_EQ(pile(STOCK).GetSize(), 24);
    for (int c = 0; c <= 6; ++c) EXPECT_EQ(pile(c).GetSize(), c + 1);
    // Row by row from the stock's top: 51 to column 0, 50 to column 1, ..., then 44 to column 1.
    EXPECT_EQ(IdsOf(0), std::vector<int>{51});
    EXPECT_EQ(IdsOf(1), (std::vector<int>{50, 44}));
    EXPECT_EQ(FaceUpCount(), 0);

    app.Advance(0.12);
    EXPECT_EQ(FaceUpCount(), 7);
    for (int c = 0; c <= 6; ++c) EXPECT_TRUE(pile(c).GetTopCard()->isUp);
    // The tops are up, but automatic play goes on until the deal is reported as finished, so
    // turned cards alone do not mark its end.
    EXPECT_TRUE(game->IsAutoPlay());
    EXPECT_EQ(events.dealsFinished, 0);

    app.Advance(0.35);
    EXPECT_FALSE(game->IsAutoPlay());
    EXPECT_EQ(events.dealsFinished, 1);
    for (Card* c : pile(STOCK).GetCards()) EXPECT_FALSE(c->isUp);
    // Dealing records and scores nothing.
    EXPECT_TRUE(recordList->records.empty());
    EXPECT_EQ(gameScore->GetScore(), 0);
}

TEST_F(KlondikeTest, DealDrawingOrderFollowsTheHand) {
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    Lay(STOCK, deck);
    game->DealCards();
    // A higher sibling index is drawn later, so column 0 lies in front of column 6 during the
    // deal.
    EXPECT_GT(pile(0).node().GetSiblingIndex(), pile(6).node().GetSiblingIndex());
    app.Advance(1);
}

// ---- placement and pick-up

TEST_F(KlondikeTest, EmptyPilesTakeOnlyKingsAndAces) {
    // All four lie on one waste pile, and the King passes although two cards cover it, so Test
    // goes by card and destination here, not by what lies on top.
    Lay(12, {Id(S, 12), Id(S, 13), Id(H, 2), Id(H, 1)});
    EXPECT_FALSE(card(S, 12).Test(pile(0)));
    EXPECT_TRUE(card(S, 13).Test(pile(0)));
    EXPECT_FALSE(card(H, 2).Test(pile(7)));
    EXPECT_TRUE(card(H, 1).Test(pile(7)));
    // Waste and stock take nothing.
    EXPECT_FALSE(card(H, 1).Test(pile(D2)));
    EXPECT_FALSE(card(S, 13).Test(pile(STOCK)));
}

TEST_F(KlondikeTest, ARunNeverGoesToAFoundation) {
    Lay(8, {Id(C, 1), Id(C, 2)});
    Lay(3, {Id(S, 10), Id(C, 3), Id(H, 2)}, 2);
    // Add takes the 2 lying on the 3 along. Once the moving group is emptied the same card passes,
    // so the size of the group blocks the move, not the card on top of it.
    movingCards->Add(card(C, 3));
    ASSERT_EQ(movingCards->GetSize(), 2);
    EXPECT_FALSE(card(C, 3).Test(pile(8)));
    movingCards->Reset();
    EXPECT_TRUE(card(C, 3).Test(pile(8)));
}

TEST_F(KlondikeTest, ThePlayableWasteCardIsTheFrontmost) {
    Lay(D3, {0});
    Lay(D2, {1});
    EXPECT_TRUE(game->AddCardToMovementTest(card(1)));
    EXPECT_FALSE(game->AddCardToMovementTest(card(0)));
    Lay(D1, {2});
    EXPECT_TRUE(game->AddCardToMovementTest(card(2)));
    EXPECT_FALSE(game->AddCardToMovementTest(card(1)));
    EXPECT_FALSE(game->AddCardToMovementTest(card(0)));
    card(1).RemoveFromCurrentStack();
    card(2).RemoveFromCurrentStack();
    EXPECT_TRUE(game->AddCardToMovementTest(card(0)));
}

// ---- tap destinations

TEST_F(KlondikeTest, TapPrefersFoundationsThenColumnsThenEmptyColumns) {
    Lay(8, {Id(D, 1)});
    Lay(4, {Id(S, 9), Id(D, 2)}, 1);
    Lay(5, {Id(C, 3)});
    // The 2 of diamonds could go on the 3 of clubs, but the foundation comes first.
    EXPECT_EQ(game->DoubleTapTest(card(D, 2)), &pile(8));

    Lay(2, {Id(H, 10)});
    Lay(6, {Id(H, 5), Id(C, 9)}, 1);
    // Not a top card: no foundation; the red 10 takes the black 9.
    Lay(6, {Id(H, 8)});
    EXPECT_EQ(game->DoubleTapTest(card(C, 9)), &pile(2));
}

TEST_F(KlondikeTest, TapOfAKing) {
    // A King alone at the bottom of its column goes to the first empty column.
    for (int c = 0; c <= 6; ++c) Lay(c, {Id(S, c + 1)});
    pile(3).Reset();
    card(S, 4).RemoveFromCurrentStack();
    Lay(3, {Id(H, 13)});
    pile(5).Reset();
    card(S, 6).RemoveFromCurrentStack();
    EXPECT_EQ(game->DoubleTapTest(card(H, 13)), &pile(5));
    // No empty column: nothing, and the table shakes the card.
    Lay(5, {Id(D, 6)});
    EXPECT_EQ(game->DoubleTapTest(card(H, 13)), nullptr);
    EXPECT_FALSE(game->DoubleTap(card(H, 13)).has_value());
}

TEST_F(KlondikeTest, TapOfABuriedKingGoesToAnEmptyColumn) {
    Lay(2, {Id(S, 2), Id(D, 13)}, 1);
    EXPECT_EQ(game->DoubleTapTest(card(D, 13)), &pile(0));
    const auto move = game->DoubleTap(card(D, 13));
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->cardId, Id(D, 13));
    EXPECT_EQ(move->stackId, 0);
    // The action of a tap is 0, outside the rule numbers 1 to 7 that the hint search gives.
    EXPECT_EQ(move->hintAction, 0);
}

// ---- the stock

struct DrawCase {
    const char* name;
    int drawCount;
    int stockSize;
    std::vector<int> d1, d2, d3;  // after the tap, ids; stock cards are 40.. (top last), waste a=20 b=21 c=22
    // Each origin belongs to the card at the same index; drawn cards come first, then the old
    // waste cards that were shifted.
    std::vector<int> recordCards, recordOrigins;
};

TEST_F(KlondikeTest, StockDraws) {
    // Before: d3 = {22}, d2 = {21}, d1 = {20}; the stock holds 40.. with the last on top.
    const DrawCase cases[] = {
        {"three, many",
         3,
         5,
         {42},
         {43},
         {22, 21, 20, 44},
         {42, 43, 44, 21, 20},
         {STOCK, STOCK, STOCK, D2, D1}},
        {"three, three",
         3,
         3,
         {40},
         {41},
         {22, 21, 20, 42},
         {40, 41, 42, 21, 20},
         {STOCK, STOCK, STOCK, D2, D1}},
        {"three, two", 3, 2, {40}, {41}, {22, 21, 20}, {40, 41, 21, 20}, {STOCK, STOCK, D2, D1}},
        {"three, one", 3, 1, {40}, {20}, {22, 21}, {40, 21, 20}, {STOCK, D2, D1}},
        {"one, many", 1, 5, {44}, {20}, {22, 21}, {44, 21, 20}, {STOCK, D2, D1}},
        {"one, one", 1, 1, {40}, {20}, {22, 21}, {40, 21, 20}, {STOCK, D2, D1}},
    };
    // With five in the stock and draw three, the old 21 and 20 are pushed onto 22 in discard3.
    // Then 44 comes off the stock first and goes on top of them, 43 goes to discard2 and 42 to
    // discard1. When a single card is drawn, 40 takes discard1, 20 steps back to discard2 and 21
    // to discard3. Either way a card lies deeper the older it is.
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int p : {D1, D2, D3, STOCK}) pile(p).Reset();
        recordList->Reset();
        SetDrawCount(c.drawCount);
        std::vector<int> stock;
        for (int i = 0; i < c.stockSize; ++i) stock.push_back(40 + i);
        Lay(STOCK, stock);
        Lay(D3, {22});
        Lay(D2, {21});
        Lay(D1, {20});

        // 1 stands for a draw, 2 for a recycled waste and 0 for nothing to do.
        EXPECT_EQ(game->MainStackTouch(), 1);
        EXPECT_EQ(IdsOf(D1), c.d1);
        EXPECT_EQ(IdsOf(D2), c.d2);
        EXPECT_EQ(IdsOf(D3), c.d3);
        EXPECT_EQ(pile(STOCK).GetSize(), c.stockSize - std::min(c.drawCount, c.stockSize));
        for (int p : {D1, D2, D3})
            for (Card* w : pile(p).GetCards()) EXPECT_TRUE(w->isUp);
        ASSERT_EQ(recordList->records.size(), 1u);
        EXPECT_EQ(RecordCards(), c.recordCards);
        EXPECT_EQ(RecordOrigins(), c.recordOrigins);
        // discard1 is drawn on top of discard2, which is above discard3.
        EXPECT_GT(pile(D1).node().GetSiblingIndex(), pile(D2).node().GetSiblingIndex());
        EXPECT_GT(pile(D2).node().GetSiblingIndex(), pile(D3).node().GetSiblingIndex());
        app.Advance(0.3);
    }
}

TEST_F(KlondikeTest, DrawingIntoAnEmptyWaste) {
    SetDrawCount(3);
    Lay(STOCK, {1, 2, 3, 4});
    EXPECT_EQ(game->MainStackTouch(), 1);
    EXPECT_EQ(IdsOf(D3), std::vector<int>{4});
    EXPECT_EQ(IdsOf(D2), std::vector<int>{3});
    EXPECT_EQ(IdsOf(D1), std::vector<int>{2});
    // No old waste cards follow the drawn ones, and card 1 stays in the stock.
    EXPECT_EQ(RecordCards(), (std::vector<int>{2, 3, 4}));
}

TEST_F(KlondikeTest, StockTapOnAnEmptyTableDoesNothing) {
    EXPECT_EQ(game->MainStackTouch(), 0);
    EXPECT_TRUE(recordList->records.empty());
}

TEST_F(KlondikeTest, RecycleTurnsTheWasteBackInDrawingOrder) {
    // Drawn in the order 1, 2, 3, 4, 5: the oldest lie deepest in discard3.
    Lay(D3, {1, 2, 3});
    Lay(D2, {4});
    Lay(D1, {5});
    gameScore->Init(10, 0, 0);
    EXPECT_EQ(game->MainStackTouch(), 2);
    // The newest card, 5, ends up at the bottom and the oldest, 1, on top, ready to be drawn first
    // again.
    EXPECT_EQ(IdsOf(STOCK), (std::vector<int>{5, 4, 3, 2, 1}));
    for (Card* c : pile(STOCK).GetCards()) EXPECT_FALSE(c->isUp);
    // A recycle costs 3 points, so 10 becomes 7.
    EXPECT_EQ(gameScore->GetScore(), 7);
    EXPECT_EQ(RecordCards(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(RecordOrigins(), (std::vector<int>{D3, D3, D3, D2, D1}));
    // The next draw brings back the first-drawn card.
    SetDrawCount(1);
    EXPECT_EQ(game->MainStackTouch(), 1);
    EXPECT_EQ(IdsOf(D1), std::vector<int>{1});
}

TEST_F(KlondikeTest, RecycleCostNeverTakesTheScoreBelowZero) {
    Lay(D1, {5});
    gameScore->Init(2, 0, 0);
    EXPECT_EQ(game->MainStackTouch(), 2);
    EXPECT_EQ(gameScore->GetScore(), 0);
}

// ---- the waste re-fill

TEST_F(KlondikeTest, PlayingTheFrontWasteCardRefillsItOneFrameLater) {
    Lay(0, {Id(S, 9)});
    Lay(D3, {Id(C, 2), Id(C, 3)});
    Lay(D2, {Id(C, 4)});
    Lay(D1, {Id(H, 8)});
    movingCards->Add(card(H, 8));
    movingCards->MoveToDestination(pile(0), false);
    // The re-fill is not part of the drop; it waits for a later frame, so the pile is seen empty
    // here.
    EXPECT_TRUE(pile(D1).IsEmpty());
    app.StepFrames(2);
    EXPECT_EQ(IdsOf(D1), std::vector<int>{Id(C, 4)});
    EXPECT_EQ(IdsOf(D2), std::vector<int>{Id(C, 3)});
    EXPECT_EQ(IdsOf(D3), std::vector<int>{Id(C, 2)});
    // One record: the re-fill in front as the newest group, the drop behind it.
    ASSERT_EQ(recordList->records.size(), 1u);
    EXPECT_EQ(RecordCards(), (std::vector<int>{Id(C, 3), Id(C, 4), Id(H, 8)}));
    EXPECT_EQ(RecordOrigins(), (std::vector<int>{D3, D2, D1}));
    // Equal numbers form one group, and 0 is the newest.
    EXPECT_EQ(LastRecord().moveOrder, (std::vector<int>{0, 0, 1}));
}

TEST_F(KlondikeTest, RefillMovesAtMostOneCardPerPile) {
    Lay(D3, {1, 2, 3});
    Lay(D1, {4});
    game->CheckEmptyDiscardStack();
    EXPECT_EQ(IdsOf(D1), std::vector<int>{4});
    // Discard2 is the one gap in front, and it takes the top card of discard3.
    EXPECT_EQ(IdsOf(D2), std::vector<int>{3});
    EXPECT_EQ(IdsOf(D3), (std::vector<int>{1, 2}));
    // Both front piles hold cards: nothing more.
    game->CheckEmptyDiscardStack();
    EXPECT_EQ(IdsOf(D3), (std::vector<int>{1, 2}));
}

TEST_F(KlondikeTest, ARefillWithNothingToMoveLeavesTheHistoryAlone) {
    game->CheckEmptyDiscardStack();
    EXPECT_TRUE(recordList->records.empty());
}

TEST_F(KlondikeTest, TheWonGameSkipsTheRefill) {
    Lay(D2, {7});
    // The same table is used with the flag on and off, so the flag alone holds back the re-fill.
    events.isWin = true;
    game->TestAfterMove();
    EXPECT_EQ(IdsOf(D2), std::vector<int>{7});
    events.isWin = false;
    game->TestAfterMove();
    EXPECT_EQ(IdsOf(D1), std::vector<int>{7});
}

// ---- game end and auto-complete

TEST_F(KlondikeTest, WonOnlyWithThirteenOnEveryFoundation) {
    for (int f = 0; f < 4; ++f) {
        std::vector<int> suit(13);
        // Foundation f gets the 13 ids from f * 13 up, one whole suit.
        std::iota(suit.begin(), suit.end(), f * 13);
        Lay(7 + f, suit);
    }
    EXPECT_TRUE(game->WinTest());
    card(S, 13).RemoveFromCurrentStack();
    EXPECT_FALSE(game->WinTest());
}

TEST_F(KlondikeTest, AutoCompleteOffer) {
    Lay(0, {1, 2});
    Lay(STOCK, {3, 4});
    Lay(D2, {5});
    SetDrawCount(1);
    // Draw one does not mind cards in the stock or waste, as long as the column cards are face up.
    EXPECT_TRUE(game->AutoCompleteStartTest());
    // Card 1 lies under card 2, so covered cards count too.
    card(1).FlipDown(false);
    EXPECT_FALSE(game->AutoCompleteStartTest());
    card(1).FlipUp(false);
    // Draw three also wants the stock and waste down to their last cards.
    SetDrawCount(3);
    EXPECT_FALSE(game->AutoCompleteStartTest());
    card(4).RemoveFromCurrentStack();
    EXPECT_FALSE(game->AutoCompleteStartTest());  // discard2 still holds a card
    card(5).RemoveFromCurrentStack();
    Lay(D1, {5});
    // One card in the stock and one on discard1 pass; two in the stock, or one on discard2, did
    // not.
    EXPECT_TRUE(game->AutoCompleteStartTest());
}

TEST_F(KlondikeTest, AutoCompleteStepPrefersTableauThenAnyFaceUpWasteCard) {
    Lay(7, {Id(S, 1)});
    Lay(D3, {Id(S, 2), Id(D, 9)});
    Lay(0, {Id(H, 1)});
    auto step = game->AutoCompletePhaseTwo();
    ASSERT_TRUE(step.has_value());
    // The 2 in the waste would fit foundation 7, but the column card goes first.
    EXPECT_EQ(step->cardId, Id(H, 1));
    EXPECT_EQ(step->stackId, 8);  // the first foundation it passes
    card(H, 1).RemoveFromCurrentStack();
    step = game->AutoCompletePhaseTwo();
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->cardId, Id(S, 2));  // buried under the 9, still taken
    EXPECT_EQ(step->stackId, 7);
    card(S, 2).RemoveFromCurrentStack();
    // The 9 left in the waste fits no foundation.
    EXPECT_FALSE(game->AutoCompletePhaseTwo().has_value());
}

TEST_F(KlondikeTest, UndoCostIsFive) {
    EXPECT_EQ(game->UndoCostScore(), 5);
}

}  // namespace
}  // namespace table::testing
