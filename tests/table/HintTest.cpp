/*
 * Checks hints all the way from the search for a move to the frame on screen. KlondikeHint reads
 * the table and answers with a card id, a pile id and the number of the rule that matched. Hint
 * passes that on to a presenter and counts as running until the presenter's callback is called.
 * HintCards draws the move and calls back when its animation ends. The draw count is part of the
 * setup because it decides whether an empty stock may be hinted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "table/Hint.h"
#include "table/HintAuto.h"
#include "table/HintCards.h"
#include "table/KlondikeHint.h"
#include "table/TableFixture.h"

namespace table::testing {
namespace {

class HintSearchTest : public TableFixture {
  protected:
    HintSearchTest() { SetDrawCount(1); }

    // A face-down card under the given face-up ones.
    void LayHidden(int pileIndex, std::initializer_list<int> up, int hidden) {
        std::vector<int> ids{hidden};
        ids.insert(ids.end(), up.begin(), up.end());
        // The third argument of Lay is how many cards from the top lie face up. For 8, 7, 6 over a
        // King it gets four ids and 3, which leaves just the King face down.
        Lay(pileIndex, ids, static_cast<int>(up.size()));
    }
    std::optional<CardAndStack> Search() {
        std::vector<Card*> visited;
        return KlondikeHint(*game).HintTest(visited);
    }
    // The action is the rule's number: 1 uncovers a card, 2 empties a column, 3 goes from column
    // to foundation, 4 plays the waste, 5 taps the stock, 6 brings a foundation card down, 7 frees
    // the next foundation card. A stock hint has -1 as its card. A failed ASSERT leaves this
    // helper but not the test that called it.
    void ExpectHint(int cardId, int stackId, int action) {
        const auto hint = Search();
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(hint->cardId, cardId);
        EXPECT_EQ(hint->stackId, stackId);
        EXPECT_EQ(hint->hintAction, action);
    }
};

TEST_F(HintSearchTest, UncoversAHiddenCard) {
    LayHidden(0, {Id(H, 9)}, Id(C, 13));
    Lay(3, {Id(S, 10)});
    ExpectHint(Id(H, 9), 3, 1);
}

TEST_F(HintSearchTest, EmptiesAColumnWithARunNotStartingWithAKing) {
    Lay(2, {Id(S, 8), Id(H, 7), Id(C, 6)});
    Lay(5, {Id(D, 9)});
    ExpectHint(Id(S, 8), 5, 2);
}

TEST_F(HintSearchTest, AKingAtTheBottomIsNotMovedToAnotherEmptyColumn) {
    Lay(0, {Id(S, 13), Id(H, 12)});
    SetDrawCount(3);
    EXPECT_FALSE(Search().has_value());
}

TEST_F(HintSearchTest, TableauToFoundationPrefersUncoveringThenTheEmptiestFoundation) {
    struct Case {
        const char* name;
        // Called when the row is run, not when the array is built, since the rows share cards and
        // piles.
        std::function<void()> lay;
        int cardId, stackId;
    };
    // In the first row foundation 8 holds one card against two on 7, so column 4 wins over column
    // 1. In the last row the 2 of hearts has the lower column and the emptier foundation, yet the
    // 3 wins because a face-down card lies under it.
    const Case cases[] = {
        {"fewer cards on the foundation",
         [&] {
             Lay(7, {Id(S, 1), Id(S, 2)});
             Lay(8, {Id(H, 1)});
             Lay(1, {Id(C, 9), Id(S, 3)});
             Lay(4, {Id(C, 8), Id(H, 2)});
         },
         Id(H, 2), 8},
        {"equal foundations: the lower column",
         [&] {
             Lay(7, {Id(S, 1), Id(S, 2)});
             Lay(8, {Id(H, 1), Id(H, 2)});
             Lay(1, {Id(C, 9), Id(S, 3)});
             Lay(4, {Id(C, 8), Id(H, 3)});
         },
         Id(S, 3), 7},
        {"the move that uncovers a card wins",
         [&] {
             Lay(7, {Id(S, 1), Id(S, 2)});
             Lay(8, {Id(H, 1)});
             Lay(1, {Id(C, 9), Id(H, 2)});
             LayHidden(4, {Id(S, 3)}, Id(D, 13));
         },
         Id(S, 3), 7},
    };
    for (const auto& c : cases) {
        for (int p = 0; p < 15; ++p) pile(p).Reset();
        c.lay();
        SCOPED_TRACE(c.name);
        ExpectHint(c.cardId, c.stackId, 3);
    }
}

TEST_F(HintSearchTest, AWasteAceGoesToTheFirstFoundationBeforeAnyColumn) {
    Lay(3, {Id(S, 2)});
    Lay(11, {Id(D, 1)});
    // Column 3 would take the red Ace on its black 2, but the foundation comes first.
    ExpectHint(Id(D, 1), 7, 4);
}

TEST_F(HintSearchTest, ThePlayableWasteCardIsTheTopOfTheFirstNonEmptyDiscardPile) {
    Lay(0, {Id(C, 10)});
    Lay(13, {Id(S, 5)});
    Lay(12, {Id(H, 9)});
    ExpectHint(Id(H, 9), 0, 4);
}

TEST_F(HintSearchTest, AStockWithCardsIsHintedInBothVariants) {
    for (const int draw : {1, 3}) {
        SetDrawCount(draw);
        Lay(14, {Id(S, 7), Id(D, 4)});
        ExpectHint(-1, 14, 5);
    }
}

TEST_F(HintSearchTest, AnEmptyStockIsHintedInDrawOneOnlyWhenTheWasteCanLeadSomewhere) {
    // The 9 of hearts under the waste's top fits column 0 once the waste is turned over.
    Lay(0, {Id(C, 10)});
    Lay(13, {Id(H, 9), Id(S, 5)});
    SetDrawCount(1);
    ExpectHint(-1, 14, 5);
    SetDrawCount(3);
    EXPECT_FALSE(Search().has_value());

    pile(0).Reset();
    // A 12 takes a red 11, which the waste does not hold, so turning the waste over leads nowhere.
    Lay(0, {Id(C, 12)});
    SetDrawCount(1);
    EXPECT_FALSE(Search().has_value());
}

TEST_F(HintSearchTest, MovesAFoundationCardDownSoARunCanFollow) {
    SetDrawCount(3);
    LayHidden(0, {Id(H, 5)}, Id(C, 13));
    Lay(7, {Id(S, 1), Id(S, 2), Id(S, 3), Id(S, 4), Id(S, 5), Id(S, 6)});
    Lay(3, {Id(D, 7)});
    // Putting the 6 from the foundation on the red 7 lets the 5 of hearts follow, which uncovers
    // the card below it. The hint shows the first of these two moves.
    ExpectHint(Id(S, 6), 3, 6);
}

TEST_F(HintSearchTest, FreesTheNextFoundationCard) {
    SetDrawCount(3);
    Lay(8, {Id(H, 1), Id(H, 2)});
    LayHidden(1, {Id(H, 3), Id(C, 2)}, Id(S, 13));
    Lay(4, {Id(D, 3)});
    // The 2 of clubs covers the 3 of hearts, the next card for foundation 8. Moving it to the red
    // 3 in column 4 sets that card free.
    ExpectHint(Id(C, 2), 4, 7);
}

TEST_F(HintSearchTest, EarlierRulesWin) {
    // Uncovering (1) beats tableau to foundation (3), which beats the waste (4), which beats the stock (5).
    LayHidden(0, {Id(H, 9)}, Id(C, 13));
    Lay(3, {Id(S, 10)});
    LayHidden(5, {Id(C, 1)}, Id(D, 12));
    Lay(11, {Id(H, 1)});
    Lay(14, {Id(S, 7)});
    ExpectHint(Id(H, 9), 3, 1);
    // Each Reset takes away what the winning rule needs, here the 10 that the 9 would move to, so
    // the next rule shows.
    pile(3).Reset();
    ExpectHint(Id(C, 1), 7, 3);
    pile(5).Reset();
    ExpectHint(Id(H, 1), 7, 4);
    pile(11).Reset();
    ExpectHint(-1, 14, 5);
}

TEST_F(HintSearchTest, AskingAgainGivesTheSameAnswer) {
    LayHidden(0, {Id(H, 9)}, Id(C, 13));
    Lay(3, {Id(S, 10)});
    std::vector<Card*> visited;
    const auto first = KlondikeHint(*game).HintTest(visited);
    // The search must not skip a card because the list already holds it.
    visited.push_back(&card(H, 9));
    const auto second = KlondikeHint(*game).HintTest(visited);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->cardId, second->cardId);
    EXPECT_EQ(first->stackId, second->stackId);
}

// Records what the game controller was asked to show.
class RecordingPresenter : public Hint::Presenter {
  public:
    // The callback is kept, not called, so the test decides when the hint ends.
    void HintMove(const std::vector<Card*>& cards, Stack& destination,
                  std::function<void()> callback) override {
        moved = cards;
        target = &destination;
        done = std::move(callback);
    }
    void HintMainStack(Stack& destination, std::function<void()> callback) override {
        target = &destination;
        stock = true;
        done = std::move(callback);
    }
    void HintAutoCards(const std::vector<Card*>& cards) override { moved = cards; }
    void HintAutoStack(Stack& destinationStack) override {
        target = &destinationStack;
        stock = true;
    }

    std::vector<Card*> moved;
    Stack* target = nullptr;
    bool stock = false;
    std::function<void()> done;
};

class HintTest : public HintSearchTest {
  protected:
    RecordingPresenter presenter;
    // Declared after the presenter it points to, so it is built later and destroyed earlier.
    Hint hint{context, &presenter};
};

TEST_F(HintTest, ACardMoveShowsTheCardWithTheCardsAboveItUntilTheHintEnds) {
    LayHidden(2, {Id(S, 8), Id(H, 7), Id(C, 6)}, Id(D, 13));
    Lay(5, {Id(D, 9)});
    EXPECT_EQ(hint.Start(), Hint::Mode::MoveCard);
    // The search names just the 8; Start adds the cards lying on it, from the bottom up.
    EXPECT_EQ(presenter.moved, (std::vector<Card*>{&card(S, 8), &card(H, 7), &card(C, 6)}));
    EXPECT_EQ(presenter.target, &pile(5));
    EXPECT_TRUE(hint.IsRunning());
    ASSERT_TRUE(presenter.done);
    presenter.done();
    EXPECT_FALSE(hint.IsRunning());
}

TEST_F(HintTest, AStockAnswerShowsTheStockFrame) {
    Lay(14, {Id(S, 7)});
    EXPECT_EQ(hint.TestHint(), Hint::Mode::TapStack);
    EXPECT_EQ(hint.Start(), Hint::Mode::TapStack);
    EXPECT_TRUE(presenter.stock);
    EXPECT_EQ(presenter.target, &pile(14));
    EXPECT_TRUE(presenter.moved.empty());
}

TEST_F(HintTest, NoMoveAnswersNullAndStopsAtOnce) {
    SetDrawCount(3);
    Lay(0, {Id(C, 12)});
    EXPECT_EQ(hint.TestHint(), Hint::Mode::Null);
    EXPECT_EQ(hint.Start(), Hint::Mode::Null);
    // With nothing to show no callback will come, so the hint must end inside Start.
    EXPECT_FALSE(hint.IsRunning());
    EXPECT_EQ(presenter.target, nullptr);
}

TEST_F(HintTest, TheAutomaticHintFiresAfterTwelveIdleSeconds) {
    LayHidden(0, {Id(H, 9)}, Id(C, 13));
    Lay(3, {Id(S, 10)});
    HintAuto autoHint(context, &presenter);
    autoHint.Start();
    autoHint.Update(11.9f);
    EXPECT_TRUE(presenter.moved.empty());
    // 11.9 and 0.2 seconds together pass the limit of 12. The timer is then back at its full
    // value, without the 0.1 of overshoot taken off.
    autoHint.Update(0.2f);
    EXPECT_EQ(presenter.moved, std::vector<Card*>{&card(H, 9)});
    EXPECT_FLOAT_EQ(autoHint.timer, HintAuto::HINT_AUTO_TIMER);

    presenter.moved.clear();
    autoHint.Stop();
    autoHint.Update(20);
    EXPECT_TRUE(presenter.moved.empty());
}

class HintCardsTest : public HintSearchTest {
  protected:
    HintCards& MakeOverlay() { return *HintCards::Create(*tableNode, {0, 0, 0}); }
    static int GhostCount(const HintCards& overlay) {
        return static_cast<int>(overlay.cardsTrans->childCount());
    }
};

TEST_F(HintCardsTest, ARunOfThreeGlidesAsThreeGhostsInAFrameThreeCardsTall) {
    pile(2).node().SetLocalPosition({-200, 300, 0});
    pile(5).node().SetLocalPosition({100, 300, 0});
    LayHidden(2, {Id(S, 8), Id(H, 7), Id(C, 6)}, Id(D, 13));
    Lay(5, {Id(D, 9)});
    const std::vector<Card*> run{&card(S, 8), &card(H, 7), &card(C, 6)};
    const engine::Vector3 start = card(S, 8).GetHintPosition();
    const engine::Vector3 end = pile(5).GetHintCardPosition();

    HintCards& overlay = MakeOverlay();
    const engine::Vector2 frame = overlay.hintTrans->size();
    bool finished = false;
    overlay.MoveCards(run, pile(5), [&] { finished = true; });
    // The overlay is gone one frame after the callback, so the weak reference has to be taken
    // while it lives.
    engine::WeakRef<HintCards> alive = overlay.Weak<HintCards>();

    EXPECT_EQ(GhostCount(overlay), 3);
    // Three cards leave two gaps, so the frame grows by twice the pile's spacing, converted by the
    // card scale.
    const float step = pile(2).spacing / Card::scale();
    EXPECT_FLOAT_EQ(overlay.hintTrans->size().y, frame.y + 2 * step);
    EXPECT_EQ(overlay.node().localPosition(), start);

    // The run still rests at the start after 0.15 seconds and is at its goal by 1.1, but the
    // callback must not have come yet; it is due by 1.35.
    app.Advance(0.15);
    EXPECT_EQ(overlay.node().localPosition(), start);
    app.Advance(0.95);
    EXPECT_NEAR(overlay.node().localPosition().x, end.x, 0.01);
    EXPECT_NEAR(overlay.node().localPosition().y, end.y, 0.01);
    EXPECT_FALSE(finished);
    app.Advance(0.25);
    EXPECT_TRUE(finished);
    app.StepFrames(1);
    EXPECT_FALSE(alive);
}

TEST_F(HintCardsTest, TheStockFrameShowsForSevenTenthsOfASecond) {
    pile(14).node().SetLocalPosition({250, 500, 0});
    HintCards& overlay = MakeOverlay();
    bool finished = false;
    overlay.MainStack(pile(14), [&] { finished = true; });
    EXPECT_EQ(overlay.node().localPosition(), pile(14).GetHintCardPosition());
    EXPECT_EQ(GhostCount(overlay), 0);
    app.Advance(0.6);
    EXPECT_FALSE(finished);
    app.Advance(0.15);
    EXPECT_TRUE(finished);
}

TEST_F(HintCardsTest, TheAutomaticFramePulsesForThreeSeconds) {
    Lay(4, {Id(S, 8)});
    HintCards& overlay = MakeOverlay();
    bool finished = false;
    overlay.Auto({&card(S, 8)}, [&] { finished = true; });
    EXPECT_EQ(GhostCount(overlay), 0);
    app.Advance(0.65);
    EXPECT_LT(overlay.hintImage->color().a, 0.9f);
    // The checks fall at 0.65, 2.85 and 3.05 seconds: dimmed by the pulse, still shown, ended.
    app.Advance(2.2);
    EXPECT_FALSE(finished);
    app.Advance(0.2);
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace table::testing
