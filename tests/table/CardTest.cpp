/*
 * Drives single cards through their identity, pictures, placement test, saved state, moves, clips
 * and hint position. Game time passes only when a test calls Advance or StepFrames, so a check
 * right after a call sees its immediate effect and a check after Advance sees the animated result.
 * Tests that watch a clip's end event replace the card's callbacks, and they must do so after the
 * first frame, because the card installs its own when it starts.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"
#include "table/CardAndStack.h"
#include "table/TableFixture.h"
#include "table/UICardAnimCallback.h"

namespace table::testing {
namespace {

using CardTest = TableFixture;

TEST_F(CardTest, IdsMapToRankAndSuitInBlocksOfThirteen) {
    // An id is (suit - 1) * 13 + rank - 1, so 25 = 13 + 12 is the King of hearts, the last card of
    // the second block.
    const Card& king = card(25);
    EXPECT_EQ(king.Rank, 13);
    EXPECT_EQ(king.Color, CardSuit::SUIT_HEART);
    EXPECT_EQ(king.rankImage->sprite(), "card_num_s1_13");
    EXPECT_EQ(king.colorSmallImage->sprite(), "card_color_s1_2_small");
    const engine::Color red{220 / 255.f, 30 / 255.f, 60 / 255.f, 1};
    EXPECT_EQ(king.rankImage->color(), red);
    EXPECT_EQ(king.colorBigImage->color(), red);

    // The next id, 26 = 2 * 13, opens the third block, so the two cards check both sides of a
    // block border.
    const Card& aceOfClubs = card(26);
    EXPECT_EQ(aceOfClubs.Rank, 1);
    EXPECT_EQ(aceOfClubs.Color, CardSuit::SUIT_CLUB);
    EXPECT_EQ(aceOfClubs.rankImage->color(), (engine::Color{10 / 255.f, 10 / 255.f, 20 / 255.f, 1}));
}

TEST_F(CardTest, StyleTwoShowsCourtPicturesOnlyAboveTen) {
    Card& jack = card(CardSuit::SUIT_SPADE, 11);
    jack.SetStyle(2);
    // The court picture and the big suit sign take the same role, so exactly one of them is
    // active. The picture's sprite name ends in suit and rank, here 1 and 11.
    EXPECT_TRUE(jack.colorBigPattern->node().activeSelf());
    EXPECT_FALSE(jack.colorBigImage->node().activeSelf());
    EXPECT_EQ(jack.colorBigPattern->sprite(), "card_color_s2_1_11");

    // Ten is the highest rank without a court picture. Even in style two it keeps the big sign,
    // taken from the s1 sprites.
    Card& ten = card(CardSuit::SUIT_DIAMOND, 10);
    ten.SetStyle(2);
    EXPECT_FALSE(ten.colorBigPattern->node().activeSelf());
    EXPECT_TRUE(ten.colorBigImage->node().activeSelf());
    EXPECT_EQ(ten.colorBigImage->sprite(), "card_color_s1_4_big");
    // The rank and the small sign keep the plain style.
    EXPECT_EQ(jack.rankImage->sprite(), "card_num_s1_11");
}

TEST_F(CardTest, SuitNames) {
    EXPECT_EQ(CardSuit::ToStirng(1), "spades");
    EXPECT_EQ(CardSuit::ToStirng(2), "heart");
    EXPECT_EQ(CardSuit::ToStirng(3), "clubs");
    EXPECT_EQ(CardSuit::ToStirng(4), "diamond");
    EXPECT_EQ(CardSuit::ToStirng(5), "");
}

TEST_F(CardTest, TestRefusesAFaceDownTopCardWithoutAskingTheRules) {
    // A black 6 would fit the red 7, but the 7 is face down.
    Lay(0, {Id(CardSuit::SUIT_HEART, 7)}, 0);
    Lay(1, {Id(CardSuit::SUIT_SPADE, 6)});
    EXPECT_FALSE(card(CardSuit::SUIT_SPADE, 6).Test(pile(0)));
    // Passing false turns the card without a clip, so the placement can be tested on the next line
    // with no frame in between.
    card(CardSuit::SUIT_HEART, 7).FlipUp(false);
    EXPECT_TRUE(card(CardSuit::SUIT_SPADE, 6).Test(pile(0)));
    // A face-down card never passes.
    card(CardSuit::SUIT_SPADE, 6).FlipDown(false);
    // The same pair passed a moment ago, so only the side of the moving card can make it fail now.
    EXPECT_FALSE(card(CardSuit::SUIT_SPADE, 6).Test(pile(0)));
}

TEST_F(CardTest, ACardTakenOffItsPileHasNoPile) {
    Lay(3, {0, 1});
    Card& c = card(1);
    EXPECT_EQ(c.GetStackId(), 3);
    EXPECT_TRUE(c.IsTopCard());
    c.RemoveFromCurrentStack();
    // -1 means no pile. The position queries must answer false in that state, and the pile must
    // have dropped the card too, leaving only card 0.
    EXPECT_EQ(c.GetStackId(), -1);
    EXPECT_FALSE(c.IsTopCard());
    EXPECT_FALSE(c.IsFirstCard());
    EXPECT_EQ(IdsOf(3), std::vector<int>{0});
}

TEST_F(CardTest, LoadRestoresSidesAndVisibility) {
    Card& c = card(5);
    c.Load(Card::FACED_UP);
    EXPECT_TRUE(c.isUp);
    EXPECT_EQ(c.GetSaveState(), Card::FACED_UP);
    // Being hidden takes precedence in the saved code: the card is still face up, yet it saves as
    // INVISBLE and not as FACED_UP.
    c.Load(Card::INVISBLE);
    EXPECT_TRUE(c.isUp);  // hiding leaves the side as it was
    EXPECT_EQ(c.GetSaveState(), Card::INVISBLE);
    // Loading a side also shows a hidden card again, which the active check below confirms.
    c.Load(Card::FACED_DOWN);
    EXPECT_FALSE(c.isUp);
    EXPECT_TRUE(c.node().activeSelf());
    c.Load(7);  // unknown codes change nothing
    EXPECT_EQ(c.GetSaveState(), Card::FACED_DOWN);
}

TEST_F(CardTest, ReturnToOldPositionKeepsOnlyTheSavedHeight) {
    pile(2).SetSpacingDirection(Stack::SpacingDirection::DOWN);
    pile(2).ApplyDefaultSpacing();
    Lay(2, {10, 11, 12});
    Card& c = card(12);
    const float savedY = c.node().localPosition().y;
    ASSERT_LT(savedY, 0);
    // The height is saved while the card still hangs under its pile, because it is a local value
    // there. After the change of parent the local position would be measured from the drag layer.
    c.SaveOldPosition();
    c.SetParent(*dragLayer, true);
    c.SetPosition({40, 70, 3});
    c.ReturnToOldPosition();
    app.Advance(0.5);
    EXPECT_EQ(c.node().parent(), pile(2).cardsRoot);
    // The card is back under the pile's own root at x and z of 0. Nothing of the 40, 70, 3 it was
    // dragged to remains.
    EXPECT_EQ(c.node().localPosition(), (engine::Vector3{0, savedY, 0}));
    EXPECT_TRUE(c.IsIdel());
}

TEST_F(CardTest, MoveToPositionEasesThenRunsTheCallbackOnceIdle) {
    Card& c = card(0);
    int calls = 0;
    c.MoveToPosition(
        {100, 0, 0},
        [&] {
            // The card is already idle when the callback runs, so a callback may rely on the move
            // being over.
            EXPECT_TRUE(c.IsIdel());
            ++calls;
        },
        0.3f);
    EXPECT_EQ(c.GetState(), Card::State::Moving);
    // At a third of the time an out-cubic ease has covered 1 - (2/3)^3, about 0.70 of the way, so
    // x is near 70. A linear move would be near 33 and fail the check.
    app.Advance(0.1);
    // Out-cubic: well past a third of the way after a third of the time.
    EXPECT_GT(c.node().localPosition().x, 50);
    app.Advance(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c.node().localPosition().x, 100);
}

TEST_F(CardTest, ANewMoveReplacesTheOldOneWithoutLosingItsCallback) {
    Card& c = card(0);
    int first = 0;
    c.MoveToPosition(
        {100, 0, 0}, [&] { ++first; }, 0.3f);
    app.Advance(0.05);
    c.MoveToPosition({-50, 0, 0}, nullptr, 0.3f);
    // Replacing a move runs the old callback at once, before any frame passes, so whoever waits
    // for the first move is not left hanging. The check after the second move shows that it does
    // not run again.
    EXPECT_EQ(first, 1);
    app.Advance(0.5);
    EXPECT_FLOAT_EQ(c.node().localPosition().x, -50);
    EXPECT_EQ(first, 1);
}

TEST_F(CardTest, FlipAndShakeClipsEndInIdle) {
    Card& c = card(3);
    c.node().SetActive(true);
    c.FlipUp(true);
    EXPECT_EQ(c.GetState(), Card::State::Flip);
    // The back is hidden as soon as the flip starts, not at its midpoint.
    EXPECT_FALSE(c.cardBackImage->node().activeSelf());
    app.Advance(0.5);
    EXPECT_TRUE(c.IsIdel());
    EXPECT_EQ(c.animatedNode()->localScale(), (engine::Vector3{1, 1, 1}));

    c.Shake();
    EXPECT_EQ(c.GetState(), Card::State::Shake);
    app.Advance(0.1);
    EXPECT_NE(c.animatedNode()->localPosition().x, 0);
    app.Advance(0.5);
    EXPECT_TRUE(c.IsIdel());
    EXPECT_EQ(c.animatedNode()->localPosition(), (engine::Vector3{0, 0, 0}));

    c.Shake();
    // StopShake takes effect at once: the card is idle and back in place without a frame having
    // passed.
    c.StopShake();
    EXPECT_TRUE(c.IsIdel());
    EXPECT_EQ(c.animatedNode()->localPosition(), (engine::Vector3{0, 0, 0}));
}

TEST_F(CardTest, FlipClipSqueezesToAnEdgeAndItsEndEventReachesTheCallback) {
    Card& c = card(3);
    c.node().SetActive(true);
    app.StepFrames(1);  // the card starts, setting its own callbacks
    int stops = 0;
    // This replaces the callback the card set for itself, so the test counts the clip's end event
    // directly.
    c.animCallback->flipCallback = [&] { ++stops; };
    c.FlipUp(true);
    EXPECT_TRUE(c.cardAnimation->IsPlaying(Card::SHOW_CLIP));
    app.Advance(0.1);
    EXPECT_LT(c.animatedNode()->localScale().x, 0.1f);  // edge-on at the midpoint
    EXPECT_EQ(c.animatedNode()->localScale().y, 1);
    EXPECT_EQ(stops, 0);
    // A quarter of a second after the start the clip is over and its end event has arrived exactly
    // once.
    app.Advance(0.15);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(c.cardAnimation->isPlaying());
    EXPECT_EQ(c.animatedNode()->localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(CardTest, ShakeAgainStartsTheWiggleOverAndItsEndEventReachesTheCallback) {
    Card& c = card(3);
    c.node().SetActive(true);
    app.StepFrames(1);  // the card starts, setting its own callbacks
    int stops = 0;
    c.animCallback->shakeCallback = [&] { ++stops; };
    c.Shake();
    app.Advance(0.2);
    c.Shake();  // a second tap on a card with no move
    // This is 0.35 s after the first shake but only 0.15 s after the second, so a clip that had
    // not been restarted would already have reported its end.
    app.Advance(0.15);
    EXPECT_EQ(stops, 0);  // the first wiggle would have ended by now
    EXPECT_TRUE(c.cardAnimation->IsPlaying(Card::SHAKE_CLIP));
    // Now 0.35 s into the second shake, the clip has ended. Two shakes gave one end event, because
    // the restarted clip never reached its first end.
    app.Advance(0.2);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(c.animatedNode()->localPosition(), (engine::Vector3{0, 0, 0}));
}

// A card hidden or stopped in the middle of a clip must not stay busy or bent out of shape.
TEST_F(CardTest, AClipCutShortLeavesTheCardIdleAndSquare) {
    // start begins a clip and cut interrupts it. Both are plain function pointers, so the lambdas
    // in the table must not capture anything.
    struct Case {
        const char* name;
        void (*start)(Card&);
        void (*cut)(Card&);
    };
    // Both clips are cut in both ways. StopShake has to end a flip as well, despite its name.
    const Case cases[] = {
        {"hidden mid-flip", [](Card& c) { c.FlipUp(true); }, [](Card& c) { c.node().SetActive(false); }},
        {"hidden mid-shake", [](Card& c) { c.Shake(); }, [](Card& c) { c.node().SetActive(false); }},
        {"stopped mid-flip", [](Card& c) { c.FlipUp(true); }, [](Card& c) { c.StopShake(); }},
        {"stopped mid-shake", [](Card& c) { c.Shake(); }, [](Card& c) { c.StopShake(); }},
    };
    for (const Case& test : cases) {
        Card& c = card(3);
        c.node().SetActive(true);
        // Earlier rows may leave the card face up, so each one starts face down and the flip has a
        // side to turn to.
        c.FlipDown(false);
        test.start(c);
        // At 0.07 s a flip is still short of its midpoint at 0.1 s, so the cut comes while the
        // card is squeezed.
        app.Advance(0.07);
        test.cut(c);
        app.Advance(0.5);
        EXPECT_TRUE(c.IsIdel()) << test.name;
        EXPECT_EQ(c.animatedNode()->localScale(), (engine::Vector3{1, 1, 1})) << test.name;
        EXPECT_EQ(c.animatedNode()->localPosition(), (engine::Vector3{0, 0, 0})) << test.name;
        c.node().SetActive(true);
        app.Advance(0.5);  // nothing left over plays when it shows again
        EXPECT_TRUE(c.IsIdel()) << test.name;
        EXPECT_EQ(c.animatedNode()->localScale(), (engine::Vector3{1, 1, 1})) << test.name;
    }
}

TEST_F(CardTest, TurningFaceDownIsNeverLeftBusy) {
    Card& c = card(3);
    c.FlipUp(false);
    // Even when a clip is asked for, turning down leaves the card idle at once with its back
    // showing, whereas FlipUp(true) enters the Flip state.
    c.FlipDown(true);
    EXPECT_TRUE(c.IsIdel());
    EXPECT_TRUE(c.cardBackImage->node().activeSelf());
}

TEST_F(CardTest, MagicMovePositionStandsBesideTheCard) {
    // Odd sizes show the rounding: half of 97 counts as 48 and half of 141 as 70. The expected x
    // values add a further 30 beside the card.
    context.cardWidth = 97;
    context.cardHeight = 141;
    pile(6).node().SetLocalPosition({306, 315, 1});
    pile(0).node().SetLocalPosition({-306, 315, 1});
    pile(7).node().SetLocalPosition({-306, 470, 1});
    pile(6).SetStyle(Stack::StackType::Tableau);
    pile(0).SetStyle(Stack::StackType::Tableau);
    pile(7).SetStyle(Stack::StackType::Foundation);
    Lay(6, {0, 1});
    Lay(0, {2});
    Lay(7, {26});
    const float fanY = card(1).node().localPosition().y;
    // Right of the centre: mirrored, on the card's left; tableau cards add half a card height.
    EXPECT_EQ(card(1).GetMagicMovePosition(), (engine::Vector3{306 - 48 - 30, 315 + fanY + 70, -1}));
    // Card 2 lies alone on its pile, so no fan offset enters: x is -306 + 78 = -228 and y is 315 +
    // 70 = 385. The z value tells the side, 1 here and -1 for the mirrored card above.
    EXPECT_EQ(card(2).GetMagicMovePosition(), (engine::Vector3{-306 + 48 + 30, 315 + 70, 1}));
    EXPECT_EQ(card(26).GetMagicMovePosition(), (engine::Vector3{-306 + 48 + 30, 470, 1}));
    card(2).RemoveFromCurrentStack();
    // Without a pile the answer is the origin with the unmirrored sign.
    EXPECT_EQ(card(2).GetMagicMovePosition(), (engine::Vector3{0, 0, 1}));
}

TEST_F(CardTest, CardAndStackLooksUpTheTable) {
    // A card id of -1 stands for a tap on the pile itself, so the pile is found and the card is
    // null.
    const CardAndStack stockTap(-1, 14, 5);
    EXPECT_EQ(stockTap.GetCard(), nullptr);
    EXPECT_EQ(stockTap.GetStack(), &pile(14));
    const CardAndStack move(card(4), pile(9), 0);
    EXPECT_EQ(move.GetCard(), &card(4));
    EXPECT_EQ(move.GetStackId(), 9);
    // Card ids end at 51 and pile ids at 14, so both lookups are out of range and must give null
    // instead of reading past the table.
    EXPECT_EQ(CardAndStack(60, 20, 0).GetCard(), nullptr);
    EXPECT_EQ(CardAndStack(60, 20, 0).GetStack(), nullptr);
}

TEST_F(CardTest, TextForms) {
    EXPECT_EQ(card(25).GetData().ToString(), "[Card.Data] id = 25, color = 2, rank = 13");
    // The node's name also carries the style, which the data text leaves out.
    EXPECT_EQ(card(25).node().name(), "UICard[id:25 color:2 rank:13 style:1]");
}

}  // namespace
}  // namespace table::testing
