/*
 * Checks the rules a game answers about a laid table: whether a card may go on a pile, which role
 * a pile id has, whether a run holds together, and how card size and column gap follow the table
 * width. Most tests lay cards by id on the fixture's piles and then query the fixture's game. The
 * tests of missing roles and bad suit orders build a bare game of their own, because they need one
 * without the Klondike pile map. The sizing test writes the shared layout first, since the sizing
 * calls take no table width.
 */
#include <gtest/gtest.h>

#include "table/TableFixture.h"

namespace table::testing {
namespace {

using PlayMode = CardGame::PlayMode;
using PlayMode3 = CardGame::PlayMode3;

class CardGameTest : public TableFixture {};

TEST_F(CardGameTest, PlacementByColourRuleAndDirection) {
    // topSuit and topRank are the card already lying on pile 0; suit and rank are the card offered
    // to it. Row one offers a spade 6 to a heart 7: one rank lower and the other colour, so it is
    // accepted.
    struct Case {
        int topSuit, topRank, suit, rank;
        PlayMode mode;
        PlayMode3 direction;
        bool placed;
    };
    const Case cases[] = {
        {CardSuit::SUIT_HEART, 7, CardSuit::SUIT_SPADE, 6, PlayMode::ALTERNATING_COLOR, PlayMode3::DESCENDING,
         true},
        {CardSuit::SUIT_HEART, 7, CardSuit::SUIT_DIAMOND, 6, PlayMode::ALTERNATING_COLOR,
         PlayMode3::DESCENDING, false},
        {CardSuit::SUIT_CLUB, 5, CardSuit::SUIT_CLUB, 6, PlayMode::SAME_FAMILY, PlayMode3::ASCENDING, true},
        {CardSuit::SUIT_CLUB, 5, CardSuit::SUIT_SPADE, 6, PlayMode::SAME_FAMILY, PlayMode3::ASCENDING, false},
        {CardSuit::SUIT_CLUB, 5, CardSuit::SUIT_SPADE, 6, PlayMode::SAME_COLOR, PlayMode3::ASCENDING, true},
        {CardSuit::SUIT_CLUB, 5, CardSuit::SUIT_HEART, 4, PlayMode::DOESNT_MATTER, PlayMode3::DESCENDING,
         true},
        // No wrapping between King and Ace, either way.
        {CardSuit::SUIT_SPADE, 1, CardSuit::SUIT_SPADE, 13, PlayMode::SAME_FAMILY, PlayMode3::ASCENDING,
         false},
        {CardSuit::SUIT_SPADE, 1, CardSuit::SUIT_HEART, 13, PlayMode::ALTERNATING_COLOR,
         PlayMode3::DESCENDING, false},
        {CardSuit::SUIT_SPADE, 13, CardSuit::SUIT_SPADE, 1, PlayMode::SAME_FAMILY, PlayMode3::ASCENDING,
         false},
        {CardSuit::SUIT_HEART, 13, CardSuit::SUIT_SPADE, 1, PlayMode::ALTERNATING_COLOR,
         PlayMode3::DESCENDING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.topSuit << "/" << c.topRank << " <- " << c.suit << "/" << c.rank);
        // Each row starts from a reset pile, so the answer depends on that row's top card alone.
        pile(0).Reset();
        Lay(0, {Id(c.topSuit, c.topRank)});
        EXPECT_EQ(game->CanCardBePlaced(pile(0), card(c.suit, c.rank), c.mode, c.direction), c.placed);
    }
    // Nothing lies on pile 5, and card 3 is the 4 of spades. It is accepted although it is neither
    // an Ace nor a King, so this query puts no rank demand on the first card of a pile.
    EXPECT_TRUE(game->CanCardBePlaced(pile(5), card(3), PlayMode::SAME_FAMILY, PlayMode3::ASCENDING));
}

TEST_F(CardGameTest, PileRolesOfTheKlondikeMap) {
    // The map these checks pin down is 0 to 6 tableau, 7 to 10 foundations, 11 to 13 discard and
    // 14 stock. The ids asked about sit on the edges of the ranges, where an off-by-one would
    // show.
    EXPECT_TRUE(game->DiscardStacksContain(13));
    EXPECT_TRUE(game->DiscardStacksContain(11));
    EXPECT_FALSE(game->DiscardStacksContain(14));
    EXPECT_FALSE(game->DiscardStacksContain(10));
    EXPECT_TRUE(game->MainStacksContain(14));
    EXPECT_FALSE(game->MainStacksContain(13));
    EXPECT_TRUE(game->FoundationStacksContain(7));
    EXPECT_TRUE(game->FoundationStacksContain(10));
    EXPECT_FALSE(game->FoundationStacksContain(6));
    EXPECT_FALSE(game->FoundationStacksContain(11));
    EXPECT_EQ(&game->GetMainStack(), &pile(14));
    EXPECT_EQ(&game->GetDealStack(), &pile(14));
    EXPECT_EQ(&game->GetDiscardStack(), &pile(11));
    EXPECT_EQ(&game->GetLastTableauStack(), &pile(6));
}

// A game that configured nothing: every role query fails with its text.
class BareGame : public Klondike {
  public:
    explicit BareGame(TableContext& context) : Klondike(context) {
        // The lists hold one -1 and are not empty, so the role queries have to recognise a
        // negative id as no pile and not look it up.
        discardStackIDs = {-1};
        mainStackIDs = {-1};
        lastTableauID = firstDiscardStackID = -1;
    }
};

TEST(CardGameRoles, UnconfiguredRolesThrowTheirTexts) {
    engine::App app;
    TableContext table;
    BareGame bare(table);
    // Turns the outcome of a call into text that can be compared. A call that returns normally
    // gives "no exception", and an exception of another type escapes and fails the test.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const CardGameException& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { (void)bare.GetMainStack(); }), "No main stack specified");
    EXPECT_EQ(message([&] { (void)bare.GetDiscardStack(); }), "No discard stack specified");
    EXPECT_EQ(message([&] { (void)bare.GetLastTableauId(); }), "No last tableau stack specified");
    EXPECT_EQ(message([&] { (void)bare.GetLastTableauStack(); }), "No last tableau stack specified");
    EXPECT_EQ(message([&] { bare.SetCardFamilies(1, 2, 5, 4); }), "Card families can be between 1 and 4");
    EXPECT_EQ(message([&] { bare.SetCardFamilies(0, 2, 3, 4); }), "Card families can be between 1 and 4");
    // Both refused calls must leave the order untouched. Had the second one stored its values
    // before checking them, a 0 would stand first here.
    EXPECT_EQ(bare.cardDrawablesOrder, (std::vector<int>{1, 2, 3, 4}));
    bare.SetCardFamilies(4, 3, 2, 1);
    EXPECT_EQ(bare.cardDrawablesOrder, (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(CardGameTest, DirectionsMapTheirCodes) {
    // One direction comes out per code, in the order given. Codes outside 1 to 4, here 0 and 9,
    // become NONE and raise no error.
    game->SetDirections({1, 2, 3, 4, 0, 9});
    using D = Stack::SpacingDirection;
    EXPECT_EQ(*game->directions, (std::vector<D>{D::DOWN, D::UP, D::LEFT, D::RIGHT, D::NONE, D::NONE}));
}

TEST_F(CardGameTest, RunAndLikenessTests) {
    Lay(2, {Id(1, 9), Id(2, 8), Id(3, 7), Id(4, 6)}, 4);
    EXPECT_TRUE(game->TestCardsUpToTop(pile(2), 0, PlayMode::ALTERNATING_COLOR));
    EXPECT_FALSE(game->TestCardsUpToTop(pile(2), 0, PlayMode::SAME_COLOR));
    // A run counts its starting card. With the 9 face down the run from index 0 fails, while the
    // one from index 1 still holds.
    card(1, 9).FlipDown(false);
    EXPECT_FALSE(game->TestCardsUpToTop(pile(2), 0, PlayMode::ALTERNATING_COLOR));
    EXPECT_TRUE(game->TestCardsUpToTop(pile(2), 1, PlayMode::ALTERNATING_COLOR));

    Lay(4, {Id(4, 8)});
    using PlayMode2 = CardGame::PlayMode2;
    // The card below the 7 of clubs is the 8 of hearts.
    EXPECT_TRUE(game->SameCardOnOtherStack(card(3, 7), pile(4), PlayMode2::SAME_VALUE));
    // The 8 of hearts is compared with the 8 of diamonds on pile 4: same rank and both red, but
    // different suits, so only the family test fails.
    EXPECT_TRUE(game->SameCardOnOtherStack(card(3, 7), pile(4), PlayMode2::SAME_VALUE_AND_COLOR));
    EXPECT_FALSE(game->SameCardOnOtherStack(card(3, 7), pile(4), PlayMode2::SAME_VALUE_AND_FAMILY));
    EXPECT_FALSE(game->SameCardOnOtherStack(card(2, 8), pile(4), PlayMode2::SAME_VALUE));  // 9 below is down
    EXPECT_FALSE(game->SameCardOnOtherStack(card(3, 7), pile(5), PlayMode2::SAME_VALUE));  // empty pile
}

// Reaches the protected sizing of the fixture's game.
struct Sizing : Klondike {
    // A derived class may name the protected method through itself, and the resulting member
    // pointer can be applied to a plain Klondike. The game passed in therefore need not be a
    // Sizing.
    static void CardWidth(Klondike& game, int portraitValue, int landscapeValue, int offset) {
        (game.*(&Sizing::SetUpCardWidth))(false, portraitValue, landscapeValue, offset);
    }
};

TEST_F(CardGameTest, CardSizeAndColumnGap) {
    struct Case {
        int tableWidth;
        int width, height;
        int gap;
    };
    // The widths agree with seven columns and eight gaps of 5, rounded down: (700 - 40) / 7 gives
    // 94 and (720 - 40) / 7 gives 97. The heights agree with a 90 by 130 card: 97 * 130 / 90 gives
    // 140.
    const Case cases[] = {
        {700, 94, 135, 5},
        {720, 97, 140, 5},
        {1400, 194, 280, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableWidth);
        ShareData::Layout().gameTableWidth = c.tableWidth;
        Sizing::CardWidth(*game, 7, 13, 5);
        EXPECT_EQ(Card::width(), c.width);
        EXPECT_EQ(Card::height(), c.height);
        EXPECT_FLOAT_EQ(Card::scale(), float(c.width) / 90.f);
        // Sizing must also reach the cards and piles that already exist, not only the static
        // values.
        EXPECT_EQ(card(0).node().localScale(), (engine::Vector3{Card::scale(), Card::scale(), 1}));
        EXPECT_EQ(pile(3).node().size(), (engine::Vector2{float(c.width), float(c.height)}));
        // The rounded width leaves a remainder to share out: (700 - 7 * 94) / 8 is 5.25, which
        // gives 5.
        EXPECT_EQ(game->SetUpHorizontalSpacing(false, 7, 8), c.gap);
        // Few cards on a wide table: the gap stops at half a card width.
        EXPECT_EQ(game->SetUpHorizontalSpacing(false, 3, 1), c.width / 2);
    }
}

}  // namespace
}  // namespace table::testing
