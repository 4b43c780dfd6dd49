/*
 * Checks a single pile: how it fans and squeezes its cards, which side a card shows after joining,
 * how indexed access and saving behave, and how the foundation effect is timed. The fixture fixes
 * the table's default steps at 46 for face-up and 20 for face-down cards, then gives pile 0 a
 * downward fan with ample room; the other piles serve as squared ones. Fan tests read card heights
 * directly, while effect tests advance the clock to separate delay, particles and sound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/SoundBus.h"
#include "table/TableFixture.h"

namespace table::testing {
namespace {

class StackTest : public TableFixture {
  protected:
    StackTest() {
        context.defaultSpacing = 46;
        context.defaultFaceDownSpacing = 20;
        // Must follow the two context values above: the piles take their steps from the context
        // here.
        for (Stack* s : context.stacks) s->ApplyDefaultSpacing();
        column().SetSpacingDirection(Stack::SpacingDirection::DOWN);
        column().spacingMax = 10000;
    }
    Stack& column() { return pile(0); }
    // Local heights from the bottom card to the top one.
    std::vector<float> Heights(Stack& s) {
        std::vector<float> ys;
        for (Card* c : s.GetCards()) ys.push_back(c->node().localPosition().y);
        return ys;
    }
};

TEST_F(StackTest, DownSpacingFollowsTheCardScale) {
    // A scale of zero or below counts as unscaled and gives the full 46.
    EXPECT_EQ(Stack::CalculateDownSpacing(0), 46);
    EXPECT_EQ(Stack::CalculateDownSpacing(-1), 46);
    EXPECT_EQ(Stack::CalculateDownSpacing(0.5f), 23);
}

TEST_F(StackTest, FanStepsDependOnTheSideOfTheCardBelow) {
    Lay(0, {0, 1, 2, 3}, 2);
    // The step is set by the card underneath. Cards 0 and 1 are face down, so the next ones sit 20
    // lower each; card 2 is face up, so card 3 drops 46 from -40 to -86.
    EXPECT_EQ(Heights(column()), (std::vector<float>{0, -20, -40, -86}));
    // Only the bottom card casts a shadow.
    EXPECT_TRUE(card(0).shadow->activeSelf());
    EXPECT_FALSE(card(3).shadow->activeSelf());
}

TEST_F(StackTest, SquaredPilesStackEveryCardOnOneSpot) {
    Lay(7, {0, 1, 2});
    EXPECT_EQ(Heights(pile(7)), (std::vector<float>{0, 0, 0}));
}

TEST_F(StackTest, SqueezeKeepsATallPileOnScreen) {
    struct Case {
        const char* name;
        float defaultSpacing;
        float spacingMax;
        bool placeTallFirst;  // lay the pile out unsqueezed first, so its current height is large
        float spacing;
        float faceDown;
    };
    const Case cases[] = {
        // Current height over the limit: one level down, never below 15.
        {"floor", 20, 60, true, 15, 10},
        {"tall now", 46, 150, true, 36, 10},
        // Fits now, would not with the default steps: squeezed with no floor.
        {"would not fit", 20, 125, false, 10, 10},
        // Fits both ways: defaults.
        {"fits", 46, 10000, false, 46, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.defaultSpacing = c.defaultSpacing;
        column().Reset();
        // The limit is lifted while laying out, so the pile starts with unsqueezed steps whatever
        // the previous case left behind.
        column().spacingMax = 10000;
        Lay(0, {0, 1, 2, 3, 4}, 5);
        if (!c.placeTallFirst) {
            // Pull the top card up so the current height fits.
            column().GetTopCard()->SetPosition({0, -10, 1});
        }
        // Lowered only now, so UpdateSpacing meets the prepared height. In the second case four
        // steps of 46 reach 184, over 150, and the step falls by 10 to 36; in the first, 20 would
        // fall to 10 and is held at 15.
        column().spacingMax = c.spacingMax;
        column().UpdateSpacing();
        EXPECT_EQ(column().spacing, c.spacing);
        EXPECT_EQ(column().faceDwonSpacing, c.faceDown);
    }
}

TEST_F(StackTest, FanLimitDependsOnThePileHeight) {
    context.cardHeight = 140;
    // The limit is derived from the pile's height on the table, so the pile is placed before
    // SetSpacingMax.
    column().node().SetLocalPosition({0, 315, 1});
    column().SetSpacingMax(false);
    // 1280 - (640 - 315 + 35)
    EXPECT_EQ(column().spacingMax, 920);
    pile(7).spacingMax = 3;
    pile(7).SetSpacingMax(false);  // squared piles keep theirs
    EXPECT_EQ(pile(7).spacingMax, 3);
}

TEST_F(StackTest, SideRuleByPileRole) {
    // Turned up first, so that the stock turning it down is a visible change.
    card(0).FlipUp(false);
    pile(14).AddCard(card(0));
    EXPECT_FALSE(card(0).isUp);
    pile(12).AddCard(card(1));
    EXPECT_TRUE(card(1).isUp);
    // A foundation leaves the side alone: a card that arrives face down stays so.
    card(2).FlipDown(false);
    pile(8).AddCard(card(2));
    EXPECT_FALSE(card(2).isUp);
}

TEST_F(StackTest, IndexedAccessAnswersNoneOutsideThePile) {
    Lay(4, {7, 8, 9});
    EXPECT_EQ(pile(4).GetCardFromTop(0), &card(9));
    EXPECT_EQ(pile(4).GetCardFromTop(2), &card(7));
    // Valid positions for three cards are 0 to 2; anything outside gives nullptr instead of
    // failing, and callers have to check for it.
    EXPECT_EQ(pile(4).GetCardFromTop(3), nullptr);
    EXPECT_EQ(pile(4).GetCardFromTop(-1), nullptr);
    EXPECT_EQ(pile(4).GetCard(3), nullptr);
    EXPECT_EQ(pile(4).GetIndexOfCard(card(10)), -1);
    EXPECT_EQ(pile(5).GetTopCard(), nullptr);
}

TEST_F(StackTest, ACardLiesInOnePileOnly) {
    Lay(1, {5, 6});
    // AddCard also takes the card out of its former pile, so callers need not remove it first.
    pile(2).AddCard(card(6));
    EXPECT_EQ(IdsOf(1), std::vector<int>{5});
    EXPECT_EQ(card(6).stack, &pile(2));
}

TEST_F(StackTest, SaveAndLoadRoundTrip) {
    Lay(3, {40, 2, 17}, 1);
    const std::vector<int> saved = pile(3).GetSaveData();
    // Ids run from bottom to top. The list says nothing about sides, although just one of these
    // cards is face up.
    EXPECT_EQ(saved, (std::vector<int>{40, 2, 17}));
    pile(3).Reset();
    // Puts card 40 elsewhere, so Load has to pull it out of pile 5 to keep a card in one pile.
    Lay(5, {40});
    pile(3).Load(saved);
    EXPECT_EQ(IdsOf(3), saved);
    EXPECT_TRUE(pile(5).IsEmpty());
    EXPECT_EQ(card(40).stack, &pile(3));
    EXPECT_TRUE(card(40).node().activeSelf());
}

TEST_F(StackTest, LoadSkipsIdsOffTheTableAndRepeats) {
    // 99 and -1 match no card, and the second 4 is dropped, so the first occurrence sets the
    // position.
    pile(3).Load({4, 99, -1, 4, 5});
    EXPECT_EQ(IdsOf(3), (std::vector<int>{4, 5}));
}

TEST_F(StackTest, LoadOfAWonGameHidesTheCards) {
    // Set before loading, because the visibility is settled by Load.
    events.isWin = true;
    pile(7).Load({0, 1, 2});
    for (int id : {0, 1, 2}) EXPECT_EQ(card(id).GetSaveState(), Card::INVISBLE);
}

TEST_F(StackTest, FoundationEffectPlaysTheSuitsParticlesThenTheSound) {
    std::vector<std::string> played;
    app.Service<engine::SoundBus>().SetPlayer([&](const std::string& clip) { played.push_back(clip); });
    Lay(8, {Id(CardSuit::SUIT_CLUB, 1)});
    // The delay is 0.2: at 0.15 nothing has started, at 0.25 the particles run, and the sound has
    // followed by 0.5.
    pile(8).PlayOnSiteAnimation(1, 0.2f);
    app.Advance(0.15);
    EXPECT_EQ(pile(8).ParticlePlayCount(2), 0);
    EXPECT_FALSE(pile(8).particleLists[2]->IsAlive());
    app.Advance(0.1);
    EXPECT_EQ(pile(8).ParticlePlayCount(2), 1);
    EXPECT_TRUE(pile(8).particleLists[2]->IsAlive());
    for (int other : {0, 1, 3}) EXPECT_EQ(pile(8).ParticlePlayCount(other), 0);
    EXPECT_TRUE(played.empty());
    app.Advance(0.25);
    EXPECT_EQ(played, std::vector<std::string>{"se_placewincard"});
    app.Advance(1);
    EXPECT_FALSE(pile(8).particleLists[2]->IsAlive());  // a short burst, not a lasting effect

    // The code selects the sound, 1 and 2 having different clips; the delay of 0 starts the effect
    // without waiting.
    pile(8).PlayOnSiteAnimation(2, 0);
    pile(8).PlayOnSiteAnimation(3, 0);  // no sound for other codes
    app.Advance(0.3);
    EXPECT_EQ(played, (std::vector<std::string>{"se_placewincard", "se_resetdeckcard"}));
}

TEST_F(StackTest, EachSuitBurstsItsOwnParticlesInSuitOrder) {
    ASSERT_EQ(pile(8).particleLists.size(), 4u);
    // Suits count from 1 and particle entries from 0, so clubs, suit 3, use entry 2.
    for (int suit = CardSuit::SUIT_SPADE; suit <= CardSuit::SUIT_DIAMOND; ++suit) {
        Lay(8, {Id(suit, 1)});
        pile(8).PlayOnSiteAnimation(0, 0);
        app.Advance(0.05);
        for (int entry = 0; entry < 4; ++entry)
            EXPECT_EQ(pile(8).particleLists[static_cast<std::size_t>(entry)]->IsAlive(), entry == suit - 1)
                << "suit " << suit << ", entry " << entry;
        // Lets this burst die out, or its particles would still be alive when the next suit is
        // checked.
        app.Advance(1);
    }
}

TEST_F(StackTest, FoundationEffectOnAnEmptyPileDoesNothing) {
    // The effect picks its particles by the suit of a card in the pile, and here there is none.
    pile(9).PlayOnSiteAnimation(1, 0);
    app.Advance(0.5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pile(9).ParticlePlayCount(i), 0);
        EXPECT_FALSE(pile(9).particleLists[static_cast<std::size_t>(i)]->IsAlive());
    }
}

TEST_F(StackTest, OnlyTheStockIsTouchable) {
    pile(14).SetStyle(Stack::StackType::Main);
    pile(0).SetStyle(Stack::StackType::Tableau);
    EXPECT_TRUE(pile(14).mainStyle->activeSelf());
    EXPECT_TRUE(pile(0).tableauStyle->activeSelf());
    EXPECT_FALSE(pile(0).mainStyle->activeSelf());
    pile(11).SetStyle(Stack::StackType::Discard);
    // The waste has no marker of its own, so the three style objects stay hidden.
    EXPECT_FALSE(pile(11).tableauStyle->activeSelf() || pile(11).foundationStyle->activeSelf() ||
                 pile(11).mainStyle->activeSelf());
    EXPECT_EQ(pile(3).node().name(), "UIStack[3]");
}

}  // namespace
}  // namespace table::testing
