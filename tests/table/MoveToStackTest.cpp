/*
 * Checks moving cards between piles, both through ShareData::MoveToStack and through the player's
 * drag in movingCards. The option code passed with a move decides whether it is recorded, how it
 * scores and whether the table is re-fanned. Pile membership changes during the call, while an
 * animated move leaves the pictures, the final re-fan and the posted event for later, so those
 * tests advance the clock before looking. Results of a move without animation are read straight
 * away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "table/TableFixture.h"

namespace table::testing {
namespace {

class MoveToStackTest : public TableFixture {
  protected:
    MoveToStackTest() {
        for (int c = 0; c <= 6; ++c) pile(c).SetSpacingDirection(Stack::SpacingDirection::DOWN);
        for (Stack* s : context.stacks) {
            s->ApplyDefaultSpacing();
            // A limit this large keeps the squeeze out of play, so expected positions follow from
            // the default steps.
            s->spacingMax = 10000;
        }
        // Starting at 1000 leaves room for the score to fall, so a deduction shows as 900 instead
        // of vanishing at the bottom.
        gameScore->Init(1000, 0, 0);
    }
    // Ids in the order the record holds them. The at() call throws on a missing record, which
    // fails the test instead of reading past the end.
    std::vector<int> RecordIds(std::size_t index) {
        std::vector<int> ids;
        for (Card* c : recordList->records.at(index).cardList) ids.push_back(c->Id);
        return ids;
    }
};

TEST_F(MoveToStackTest, OptionCodesDecideRecordAndPoints) {
    struct Case {
        const char* name;
        int option;
        bool toFoundation;  // else the card comes back from the foundation
        int score;
        bool recorded;
        bool refanned;
    };
    const Case cases[] = {
        {"plain", 0, true, 1100, true, true},
        {"undo", ShareData::OPTION_UNDO, false, 900, false, true},
        {"no record", ShareData::OPTION_NO_RECORD, true, 1000, false, false},
        {"reversed", ShareData::OPTION_REVERSED_RECORD, true, 1100, true, true},
        {"magic", ShareData::OPTION_MAGIC, true, 1100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one table, so piles, history and score go back to the start before the
        // next code is tried.
        for (int p : {0, 3, 7}) pile(p).Reset();
        recordList->Reset();
        gameScore->Init(1000, 0, 0);
        Lay(3, {Id(D, 9), Id(C, 8)});
        Lay(c.toFoundation ? 0 : 7, {Id(S, 1)});
        Card& misplaced = card(C, 8);
        // Pile 3 takes no part in the move. Its upper card is pushed to -300 as a marker: if it is
        // still there afterwards, no re-fan happened.
        misplaced.SetPosition({0, -300, 1});

        Stack& to = c.toFoundation ? pile(7) : pile(0);
        ShareData::MoveToStack(card(S, 1), to, c.option, false, 0.3f);
        EXPECT_EQ(card(S, 1).stack, &to);
        EXPECT_EQ(gameScore->GetScore(), c.score);
        EXPECT_EQ(recordList->records.size(), c.recorded ? 1u : 0u);
        EXPECT_EQ(misplaced.node().localPosition().y == -300, !c.refanned);
    }
}

TEST_F(MoveToStackTest, OnlyPlainMovesOutsideAutomaticPlayPostTheCardMove) {
    // A reference, so later reads see the running count.
    const int& posted = events.cardMoves;
    Lay(0, {1, 2, 3});
    ShareData::MoveToStack(card(3), pile(4), false, 0.3f);
    EXPECT_EQ(posted, 1);  // before MoveToStack returns
    // The code doubles as the pile number, which spreads the moves over different piles and needs
    // the codes to be valid pile indexes.
    for (int option : {ShareData::OPTION_UNDO, ShareData::OPTION_NO_RECORD, ShareData::OPTION_REVERSED_RECORD,
                       ShareData::OPTION_MAGIC})
        ShareData::MoveToStack(card(3), pile(option), option, false, 0.3f);
    EXPECT_EQ(posted, 1);
    game->SetAutoPlay(true);
    ShareData::MoveToStack(card(2), pile(5), false, 0.3f);
    EXPECT_EQ(posted, 1);
    game->SetAutoPlay(false);
    // Animated: posted when the last card lands.
    ShareData::MoveToStack(card(1), pile(6), true, 0.3f);
    EXPECT_EQ(posted, 1);
    // The animation lasts 0.3, so 0.35 is enough for the card to land and the event to be posted.
    app.Advance(0.35);
    EXPECT_EQ(posted, 2);
}

TEST_F(MoveToStackTest, ReversedRecordHoldsTheCardsInReverse) {
    Lay(11, {1, 2, 3});
    // Top card first, the order in which a pile is turned over.
    const std::vector<Card*> cards{&card(3), &card(2), &card(1)};
    ShareData::MoveToStack(cards, pile(14), ShareData::OPTION_REVERSED_RECORD, false, 0.3f);
    EXPECT_EQ(IdsOf(14), (std::vector<int>{3, 2, 1}));
    // The record keeps 1, 2, 3, the order the cards had on pile 11, although the destination now
    // holds 3, 2, 1.
    EXPECT_EQ(RecordIds(0), (std::vector<int>{1, 2, 3}));
}

TEST_F(MoveToStackTest, ARunMakesOneRecord) {
    // The last argument is the number of face-up cards counted from the top, so the 5 of spades
    // lies face down under the run.
    Lay(2, {Id(S, 5), Id(H, 10), Id(C, 9), Id(D, 8)}, 3);
    Lay(4, {Id(C, 11)});
    // Adding the 10 also picks up the 9 and the 8 lying on it.
    movingCards->Add(card(H, 10));
    movingCards->MoveToDestination(pile(4), false);
    EXPECT_EQ(IdsOf(4), (std::vector<int>{Id(C, 11), Id(H, 10), Id(C, 9), Id(D, 8)}));
    ASSERT_EQ(recordList->records.size(), 1u);
    EXPECT_EQ(RecordIds(0), (std::vector<int>{Id(H, 10), Id(C, 9), Id(D, 8)}));
    // Origins are stored per card, so a run from one pile repeats that pile.
    for (Stack* origin : recordList->records[0].originsStackList) EXPECT_EQ(origin, &pile(2));
    // The 5 of spades is revealed: +500, recorded as the record's flip.
    EXPECT_TRUE(card(S, 5).isUp);
    EXPECT_EQ(gameScore->GetScore(), 1500);
    EXPECT_EQ(recordList->records[0].flipCards, std::vector<Card*>{&card(S, 5)});
    EXPECT_TRUE(movingCards->IsEmpty());
}

TEST_F(MoveToStackTest, UndoingARevealTurnsTheCardBackAndTakesItsPointsBack) {
    Lay(2, {Id(S, 5), Id(H, 10)}, 1);
    Lay(4, {Id(C, 11)});
    movingCards->Add(card(H, 10));
    movingCards->MoveToDestination(pile(4), false);
    ASSERT_TRUE(card(S, 5).isUp);
    app.Advance(0.5);
    ASSERT_TRUE(recordList->Undo());
    // The record's groups go back through the undo chain.
    while (recordList->HasMoreToUndo()) recordList->UndoMore();
    EXPECT_FALSE(card(S, 5).isUp);
    EXPECT_EQ(IdsOf(2), (std::vector<int>{Id(S, 5), Id(H, 10)}));
    // The reveal had brought the score to 1500; turning the card back takes the 500 away again.
    EXPECT_EQ(gameScore->GetScore(), 1000);
}

TEST_F(MoveToStackTest, PilesChangeAtOnceAndOnlyPicturesAnimate) {
    Lay(0, {Id(S, 1)});
    const std::size_t before = pile(7).node().GetSiblingIndex();
    ShareData::MoveToStack(card(S, 1), pile(7), true, 0.3f);
    // Rules and further moves can rely on the new piles at once, even though the picture is still
    // on its way.
    EXPECT_EQ(card(S, 1).stack, &pile(7));
    EXPECT_TRUE(pile(0).IsEmpty());
    EXPECT_EQ(card(S, 1).GetState(), Card::State::Moving);
    // The destination is brought to the front so the card passes over the other piles.
    EXPECT_GT(std::size_t(pile(7).node().GetSiblingIndex()), before);
    app.Advance(0.35);
    EXPECT_TRUE(card(S, 1).IsIdel());
    EXPECT_EQ(card(S, 1).node().parent(), pile(7).cardsRoot);
}

TEST_F(MoveToStackTest, WasteDestinationsKeepTheirDrawingOrder) {
    Lay(14, {3});
    const int before = pile(11).node().GetSiblingIndex();
    ShareData::MoveToStack(card(3), pile(11), ShareData::OPTION_NO_RECORD, true, 0.15f);
    // Unlike the foundation above, a waste pile is not brought to the front: the three overlap,
    // and raising one would change which covers which.
    EXPECT_EQ(pile(11).node().GetSiblingIndex(), before);
}

TEST_F(MoveToStackTest, CompletionRunsEvenWhenTheLastCardIsAlreadyInPlace) {
    Lay(3, {Id(D, 9)});
    Lay(5, {Id(C, 8), Id(H, 7)});
    card(H, 7).SetPosition({0, -300, 1});
    // The 8 moves, the 7 is already on pile 5: the re-fan at the end still happens.
    ShareData::MoveToStack({&card(C, 8), &card(H, 7)}, std::vector<Stack*>{&pile(3), &pile(5)}, 0, true,
                           0.3f);
    app.Advance(0.4);
    // With the 8 gone the 7 is the bottom card of pile 5, so its place in the fan is 0.
    EXPECT_EQ(card(H, 7).node().localPosition().y, 0);
}

TEST_F(MoveToStackTest, MismatchedDestinationsMoveNothing) {
    Lay(3, {1, 2});
    // Two cards with one destination: the lists are matched by index, so the whole move is refused
    // rather than done in part, and no record is made.
    ShareData::MoveToStack({&card(1), &card(2)}, std::vector<Stack*>{&pile(4)}, 0, false, 0.3f);
    EXPECT_EQ(IdsOf(3), (std::vector<int>{1, 2}));
    EXPECT_TRUE(recordList->records.empty());
}

TEST_F(MoveToStackTest, FoundationDropPlaysTheEffect) {
    pile(9).SetStyle(Stack::StackType::Foundation);
    Lay(0, {Id(C, 1)});
    movingCards->Add(card(C, 1));
    movingCards->MoveToDestination(pile(9), true);
    app.Advance(0.25);
    // Entry 2 is the clubs' effect, since entries follow the suit order from 0.
    EXPECT_EQ(pile(9).ParticlePlayCount(2), 1);
}

TEST_F(MoveToStackTest, DragLiftsAndReturns) {
    Lay(1, {Id(S, 4), Id(H, 10), Id(C, 9)}, 2);
    // Taken before the lift, because the drag changes both the parent and the local position.
    const engine::Vector3 nine = card(C, 9).node().localPosition();
    movingCards->Add(card(H, 10));
    EXPECT_EQ(movingCards->GetSize(), 2);
    EXPECT_EQ(movingCards->spacing, 46);
    movingCards->MoveStarted(true);
    EXPECT_EQ(card(C, 9).node().parent(), dragLayer);
    // On the drag layer the 9 hangs one spacing of 46 below the 10 that leads the run.
    EXPECT_EQ(card(C, 9).node().localPosition(), (engine::Vector3{0, -46, 0}));
    EXPECT_EQ(card(C, 9).stack, &pile(1));  // piles are untouched by a drag
    movingCards->ReturnToOldPosition();
    app.Advance(0.4);
    EXPECT_EQ(card(C, 9).node().parent(), pile(1).cardsRoot);
    EXPECT_EQ(card(C, 9).node().localPosition(), (engine::Vector3{0, nine.y, 0}));
    EXPECT_TRUE(movingCards->IsEmpty());
}

}  // namespace
}  // namespace table::testing
