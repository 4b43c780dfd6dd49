/*
 * Checks the move history: what a record holds after a drop, a draw or a recycle, how one undo
 * press plays it back, and how it survives saving and loading. A record keeps cards, their origin
 * piles and group numbers side by side, plus the cards that were revealed. Undo turns revealed
 * cards back and returns the groups in ascending number, with group 0 the newest. Tests lay out
 * piles, act through the game or a drop, advance the clock so delayed refills and animations
 * finish, then compare piles, sides and score.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "table/GameScore.h"
#include "table/RecordList.h"
#include "table/TableFixture.h"

namespace table::testing {
namespace {

class RecordListTest : public TableFixture {
  protected:
    // The player's drop of the card and the cards above it.
    void Drop(int cardId, int destination) {
        movingCards->Add(card(cardId));
        movingCards->MoveToDestination(pile(destination), true);
    }
    // Undo as one press, then let the pictures settle.
    bool Press() {
        const bool undone = records.Undo();
        // The piles are already back when Undo returns; the wait is for the animations, so that
        // the next action starts from cards at rest.
        app.Advance(0.5);
        return undone;
    }
    bool IsUp(int id) { return card(id).IsUp(); }

    // Bound once when the fixture is built, so the table must already own its score and history by
    // then.
    GameScore& score = *context.gameScore;
    RecordList& records = *context.recordList;
};

TEST_F(RecordListTest, UndoWithAnEmptyHistoryChangesNothing) {
    Lay(0, {Id(S, 5)});
    // A nonzero score and step count make an unwanted deduction visible.
    score.Init(30, 4, 0);
    EXPECT_FALSE(records.Undo());
    EXPECT_EQ(IdsOf(0), std::vector<int>{Id(S, 5)});
    EXPECT_EQ(score.GetScore(), 30);
}

TEST_F(RecordListTest, ADropThatRevealsACardIsUndoneFlipFirstThenTheMove) {
    // One face-up card: the 9 is open and the king beneath it is hidden until the drop uncovers
    // it.
    Lay(0, {Id(C, 13), Id(H, 9)}, 1);
    Lay(3, {Id(S, 10)});
    Drop(Id(H, 9), 3);
    app.Advance(0.5);
    ASSERT_EQ(records.records.size(), 1u);
    EXPECT_EQ(records.records.back().flipCards, std::vector<Card*>{&card(C, 13)});
    EXPECT_TRUE(IsUp(Id(C, 13)));
    // The 500 comes from the reveal; moving the 9 between columns adds nothing.
    EXPECT_EQ(score.GetScore(), 500);

    EXPECT_TRUE(Press());
    EXPECT_EQ(IdsOf(0), (std::vector<int>{Id(C, 13), Id(H, 9)}));
    EXPECT_EQ(IdsOf(3), std::vector<int>{Id(S, 10)});
    // The king is hidden again while the 9, which was open before the drop, stays open.
    EXPECT_FALSE(IsUp(Id(C, 13)));
    EXPECT_TRUE(IsUp(Id(H, 9)));
    EXPECT_EQ(score.GetScore(), 0);
    EXPECT_TRUE(records.IsEmpty());
}

TEST_F(RecordListTest, AWastePlayAndItsRefillAreUndoneNewestGroupFirstInOnePress) {
    Lay(13, {Id(D, 2), Id(S, 7)});
    Lay(12, {Id(C, 4)});
    Lay(11, {Id(H, 9)});
    Lay(0, {Id(C, 10)});
    Drop(Id(H, 9), 0);
    app.Advance(0.5);  // the re-fill runs a frame later
    ASSERT_EQ(records.records.size(), 1u);
    // The refill joined the drop's record instead of opening its own. Its two cards, from piles 13
    // and 12, are group 0, and the played 9 of hearts has become group 1.
    EXPECT_EQ(records.records.back().moveOrder, (std::vector<int>{0, 0, 1}));
    // The refill shifts the waste by one pile: the 4 of clubs goes from 12 to 11 and the 7 of
    // spades from 13 to 12.
    EXPECT_EQ(IdsOf(11), std::vector<int>{Id(C, 4)});
    EXPECT_EQ(IdsOf(12), std::vector<int>{Id(S, 7)});

    EXPECT_TRUE(records.Undo());
    // The whole chain ran inside the press: both groups are back already, each step told.
    EXPECT_TRUE(records.IsEmpty());
    EXPECT_EQ(events.undoSteps, 3);
    app.Advance(0.5);
    EXPECT_EQ(IdsOf(13), (std::vector<int>{Id(D, 2), Id(S, 7)}));
    EXPECT_EQ(IdsOf(12), std::vector<int>{Id(C, 4)});
    EXPECT_EQ(IdsOf(11), std::vector<int>{Id(H, 9)});
    EXPECT_EQ(IdsOf(0), std::vector<int>{Id(C, 10)});
    EXPECT_EQ(score.GetScore(), 0);
    // discard1 is drawn on top of the waste.
    EXPECT_GT(pile(11).node().GetSiblingIndex(), pile(12).node().GetSiblingIndex());
    EXPECT_GT(pile(12).node().GetSiblingIndex(), pile(13).node().GetSiblingIndex());
}

TEST_F(RecordListTest, AFlipWithNoRecordIsLost) {
    records.AddFlip(card(S, 4));
    EXPECT_TRUE(records.IsEmpty());
    // Empty lists must not open a record of their own, or the next undo would spend a press on
    // nothing.
    records.AddToLastEntry({}, {});
    EXPECT_TRUE(records.IsEmpty());
    EXPECT_FALSE(records.Undo());
}

TEST_F(RecordListTest, UndoingADrawThreeTakesTheCardsBackToTheStockAndTheWasteToItsPiles) {
    SetDrawCount(ShareData::DIFFICULTY_3);
    // Zero face-up cards, so the stock lies face down. The last id is the top card.
    Lay(14, {Id(S, 1), Id(S, 2), Id(S, 3), Id(S, 4), Id(S, 5)}, 0);
    Lay(13, {Id(H, 7), Id(H, 8)});
    Lay(12, {Id(H, 9)});
    Lay(11, {Id(H, 10)});
    // MainStackTouch answers 1 for a draw; the recycle test below gets 2.
    ASSERT_EQ(game->MainStackTouch(), 1);
    app.Advance(0.5);
    // Drawing takes 5, 4 and 3 off the top, and the last one drawn ends on pile 11.
    EXPECT_EQ(IdsOf(11), std::vector<int>{Id(S, 3)});
    ASSERT_EQ(records.records.size(), 1u);

    EXPECT_TRUE(Press());
    EXPECT_EQ(IdsOf(14), (std::vector<int>{Id(S, 1), Id(S, 2), Id(S, 3), Id(S, 4), Id(S, 5)}));
    // Undo has to turn the drawn cards face down again as well as move them.
    for (const int rank : {1, 2, 3, 4, 5}) EXPECT_FALSE(IsUp(Id(S, rank))) << rank;
    EXPECT_EQ(IdsOf(13), (std::vector<int>{Id(H, 7), Id(H, 8)}));
    EXPECT_EQ(IdsOf(12), std::vector<int>{Id(H, 9)});
    EXPECT_EQ(IdsOf(11), std::vector<int>{Id(H, 10)});
}

TEST_F(RecordListTest, UndoingTheRecyclePutsTheWasteBackFaceUpInItsOrder) {
    SetDrawCount(ShareData::DIFFICULTY_1);
    Lay(13, {Id(D, 1), Id(D, 2), Id(D, 3)});
    Lay(12, {Id(D, 4)});
    Lay(11, {Id(D, 5)});
    score.Init(10, 0, 0);
    ASSERT_EQ(game->MainStackTouch(), 2);
    app.Advance(0.5);
    EXPECT_EQ(pile(14).GetSize(), 5);
    // The recycle costs 3 points here, 10 to 7.
    EXPECT_EQ(score.GetScore(), 7);

    EXPECT_TRUE(Press());
    EXPECT_TRUE(pile(14).IsEmpty());
    EXPECT_EQ(IdsOf(13), (std::vector<int>{Id(D, 1), Id(D, 2), Id(D, 3)}));
    EXPECT_EQ(IdsOf(12), std::vector<int>{Id(D, 4)});
    EXPECT_EQ(IdsOf(11), std::vector<int>{Id(D, 5)});
    // The cards lay face down in the stock after the recycle, so coming back to the waste must
    // also turn them up.
    for (int rank = 1; rank <= 5; ++rank) EXPECT_TRUE(IsUp(Id(D, rank))) << rank;
}

TEST_F(RecordListTest, APointsFlowIsTakenBackRevealFirstAndTheUndoPressCosts) {
    Lay(2, {Id(C, 9), Id(H, 1)}, 1);
    score.Init(0, 0, 0);
    Drop(Id(H, 1), 7);
    app.Advance(0.5);
    // 100 for reaching the foundation plus 500 for the revealed 9 of clubs.
    EXPECT_EQ(score.GetScore(), 600);
    EXPECT_TRUE(Press());
    // The charge for pressing undo is a separate call from taking back the move's points; both are
    // needed to see the total the player ends with.
    score.Undo();
    EXPECT_EQ(score.GetScore(), 0);
    EXPECT_EQ(score.GetStep(), 1);
    EXPECT_EQ(IdsOf(2), (std::vector<int>{Id(C, 9), Id(H, 1)}));
}

TEST_F(RecordListTest, ARestoredHistoryUndoesLikeTheSavedOne) {
    Lay(13, {Id(D, 2), Id(S, 7)});
    Lay(12, {Id(C, 4)});
    Lay(11, {Id(H, 9)});
    Lay(0, {Id(C, 10)});
    Drop(Id(H, 9), 0);
    app.Advance(0.5);

    const auto saved = records.GetSaveData();
    ASSERT_EQ(saved.size(), 1u);
    // The three lists are read by index: the 7 of spades came from pile 13 in group 0, the 9 of
    // hearts from pile 11 in group 1.
    EXPECT_EQ(saved[0].cards, (std::vector<int>{Id(S, 7), Id(C, 4), Id(H, 9)}));
    EXPECT_EQ(saved[0].origins, (std::vector<int>{13, 12, 11}));
    EXPECT_EQ(saved[0].orders, (std::vector<int>{0, 0, 1}));
    // Through the saved game's JSON text and back.
    const auto text = nlohmann::json(saved[0].ToJson()).dump();
    // Clears the live history first, so what is undone below can come only from the parsed text.
    records.Reset();
    records.Load({RecordSaveData::FromJson(nlohmann::json::parse(text))});

    EXPECT_TRUE(Press());
    EXPECT_EQ(IdsOf(13), (std::vector<int>{Id(D, 2), Id(S, 7)}));
    EXPECT_EQ(IdsOf(12), std::vector<int>{Id(C, 4)});
    EXPECT_EQ(IdsOf(11), std::vector<int>{Id(H, 9)});
    EXPECT_TRUE(records.IsEmpty());
}

TEST_F(RecordListTest, ARestoredFlipIsTurnedBack) {
    Lay(0, {Id(C, 13), Id(H, 9)}, 1);
    Lay(3, {Id(S, 10)});
    Drop(Id(H, 9), 3);
    app.Advance(0.5);
    const auto saved = records.GetSaveData();
    // Flips are saved as card ids and matched to the table's cards again on loading.
    EXPECT_EQ(saved[0].flips, std::vector<int>{Id(C, 13)});
    records.Load(saved);
    EXPECT_TRUE(Press());
    EXPECT_FALSE(IsUp(Id(C, 13)));
    EXPECT_EQ(IdsOf(0), (std::vector<int>{Id(C, 13), Id(H, 9)}));
}

TEST_F(RecordListTest, ARestoredFlipOfAFaceDownCardIsNotTurnedUp) {
    // Only a revealed card can be turned back; turning a face-down one would reveal it instead.
    Lay(0, {Id(C, 13), Id(H, 9)}, 1);
    Lay(3, {Id(S, 10)});
    RecordSaveData data;
    // Built by hand: the 9 lies on pile 0 and the record says it came from 3, but the king it
    // lists as revealed is still face down.
    data.cards = {Id(H, 9)};
    data.origins = {3};
    data.flips = {Id(C, 13)};
    records.Load({data});
    score.Init(20, 0, 0);
    EXPECT_TRUE(Press());
    EXPECT_FALSE(IsUp(Id(C, 13)));
    EXPECT_EQ(IdsOf(3), (std::vector<int>{Id(S, 10), Id(H, 9)}));
    // With no card turned back, the 500 for a reveal is not taken either.
    EXPECT_EQ(score.GetScore(), 20);
    EXPECT_TRUE(records.IsEmpty());
}

TEST_F(RecordListTest, MissingSavedGroupsLoadAsZeroAndKeepEachCardWithItsPile) {
    // Cards a, b, c came from piles 0, 1, 0; the saved groups cover a and b only, so c is group 0.
    Lay(5, {Id(S, 12), Id(H, 11), Id(S, 10)});
    RecordSaveData data;
    data.cards = {Id(S, 12), Id(H, 11), Id(S, 10)};
    data.origins = {0, 1, 0};
    data.orders = {1, 1};
    records.Load({data});
    ASSERT_EQ(records.records.back().moveOrder, (std::vector<int>{1, 1, 0}));

    EXPECT_TRUE(Press());
    // Group 0 goes first and puts the 10 on pile 0; group 1 then brings the queen on top of it and
    // the jack to pile 1.
    EXPECT_EQ(IdsOf(0), (std::vector<int>{Id(S, 10), Id(S, 12)}));
    EXPECT_EQ(IdsOf(1), std::vector<int>{Id(H, 11)});
    EXPECT_TRUE(pile(5).IsEmpty());
    EXPECT_TRUE(records.IsEmpty());
}

TEST_F(RecordListTest, ASavedRecordNamingNoCardOrPileLoadsWithoutThoseEntries) {
    Lay(5, {Id(S, 12), Id(H, 11)});
    RecordSaveData data;
    // Only the queen survives: 99 and -1 name no card, and the jack's origin 40 names no pile.
    // Dropping a card must drop its origin too, or later cards would pair with the wrong pile.
    data.cards = {Id(S, 12), 99, Id(H, 11), -1};
    data.origins = {0, 1, 40};
    data.flips = {77};
    records.Load({data});
    ASSERT_EQ(records.records.size(), 1u);
    EXPECT_EQ(records.records.back().GetCards(), std::vector<Card*>{&card(S, 12)});
    EXPECT_TRUE(records.records.back().flipCards.empty());
    EXPECT_TRUE(Press());
    EXPECT_EQ(IdsOf(0), std::vector<int>{Id(S, 12)});
}

TEST_F(RecordListTest, MalformedSavedRecordsReadAsEmptyLists) {
    const auto cases = {
        nlohmann::json(nullptr),
        nlohmann::json::parse(R"([1, 2])"),
        nlohmann::json::parse(R"({"cards": "3", "origins": {"a": 1}})"),
        nlohmann::json::parse(R"({"cards": [1, "x", 2.5, 1e30, 4], "orders": [true]})"),
    };
    for (const auto& value : cases) {
        const RecordSaveData data = RecordSaveData::FromJson(value);
        // The cards list is left out of this check because the last case keeps valid entries
        // there.
        EXPECT_TRUE(data.origins.empty() && data.orders.empty() && data.flips.empty()) << value.dump();
    }
    // Entries are judged one by one: text, a fraction and a number too large for an int are
    // skipped, while 1 and 4 stay in order.
    EXPECT_EQ(RecordSaveData::FromJson(nlohmann::json::parse(R"({"cards": [1, "x", 2.5, 1e30, 4]})")).cards,
              (std::vector<int>{1, 4}));
}

}  // namespace
}  // namespace table::testing
