#include <gtest/gtest.h>

#include <vector>

#include "table/AutoComplete.h"
#include "table/GameScore.h"
#include "table/RecordList.h"
#include "table/TableFixture.h"

namespace table::testing {
namespace {

class AutoCompleteTest : public TableFixture {
  protected:
    AutoCompleteTest() {
        SetDrawCount(ShareData::DIFFICULTY_1);
        events.onCardMoved = [this] {
            ++cardMovePosts;
            cardMovePostTime = app.clock().time();
        };
    }

    // Ranks 6 to King of every suit face up in four alternating columns; Aces to fives in the stock,
    // the Aces deepest.
    void LayTwentyCardStock() {
        const int columns[4][2] = {{S, H}, {H, S}, {C, D}, {D, C}};
        for (int column = 0; column < 4; ++column) {
            std::vector<int> ids;
            for (int rank = 13; rank >= 6; --rank) ids.push_back(Id(columns[column][rank % 2], rank));
            Lay(column, ids);
        }
        std::vector<int> stock;
        for (int rank = 1; rank <= 5; ++rank)
            for (const int suit : {S, H, C, D}) stock.push_back(Id(suit, rank));
        Lay(14, stock, 0);
    }
    int FoundationCards() {
        int count = 0;
        for (int f = 7; f <= 10; ++f) count += pile(f).GetSize();
        return count;
    }

    GameScore& score = *context.gameScore;
    RecordList& records = *context.recordList;
    AutoComplete& autoComplete = *context.autoComplete;
    int cardMovePosts = 0;
    double cardMovePostTime = 0;
};

TEST_F(AutoCompleteTest, ADrawOneTableWithTwentyStockCardsPlaysOutToAWinOneCardEveryTenthOfASecond) {
    LayTwentyCardStock();
    ASSERT_TRUE(game->AutoCompleteStartTest());
    autoComplete.Start();
    // Seventeen draws without waiting bring up the first Ace, which is already on its way.
    EXPECT_EQ(pile(14).GetSize(), 3);
    EXPECT_EQ(FoundationCards(), 1);
    EXPECT_TRUE(game->IsAutoPlay());

    std::vector<double> landings{app.clock().time()};
    for (int frame = 0; frame < 60 * 10 && autoComplete.IsRunning(); ++frame) {
        const int before = FoundationCards();
        app.StepFrames(1);
        if (FoundationCards() > before) landings.push_back(app.clock().time());
        EXPECT_LE(FoundationCards() - before, 1);
    }
    ASSERT_FALSE(autoComplete.IsRunning());
    EXPECT_EQ(landings.size(), 52u);
    for (std::size_t i = 1; i < landings.size(); ++i) {
        const double gap = landings[i] - landings[i - 1];
        EXPECT_GE(gap, 0.1 - 1e-6) << i;
        EXPECT_LE(gap, 0.1 + 1.0 / 60 + 1e-6) << i;
    }
    EXPECT_TRUE(game->WinTest());
    EXPECT_FALSE(game->IsAutoPlay());

    // 52 cards played and 20 draws, each a move; 32 cards from the tableau, 20 from the waste, then
    // the bonus for 72 moves.
    EXPECT_EQ(score.GetStep(), 72);
    EXPECT_EQ(score.GetScore(), 32 * 100 + 20 * 200 + (2000 - 10 * 72));

    EXPECT_EQ(cardMovePosts, 0);
    const double wonAt = app.clock().time();
    app.Advance(0.2);
    EXPECT_EQ(cardMovePosts, 1);
    EXPECT_NEAR(cardMovePostTime - wonAt, 0.1, 1.0 / 60 + 1e-6);
}

TEST_F(AutoCompleteTest, PressingTheButtonTwiceStartsOneRoutine) {
    LayTwentyCardStock();
    autoComplete.SetShowAutoButton(true);
    autoComplete.Start();
    autoComplete.Start();
    EXPECT_FALSE(autoComplete.IsShowAutoButton());
    EXPECT_EQ(FoundationCards(), 1);
    app.Advance(8);
    EXPECT_TRUE(game->WinTest());
    EXPECT_EQ(score.GetStep(), 72);
    EXPECT_EQ(cardMovePosts, 1);
}

TEST_F(AutoCompleteTest, AWasteCardBuriedInTheBackPileIsPlayedWhenItIsNeeded) {
    for (int f = 0; f < 3; ++f) {
        std::vector<int> suit;
        for (int rank = 1; rank <= 13; ++rank) suit.push_back(Id(H + f, rank));
        Lay(8 + f, suit);
    }
    std::vector<int> spades;
    for (int rank = 13; rank >= 3; --rank) spades.push_back(Id(S, rank));
    Lay(0, spades);
    Lay(13, {Id(S, 1), Id(S, 2)});
    autoComplete.Start();
    EXPECT_EQ(IdsOf(7), std::vector<int>{Id(S, 1)});
    app.Advance(2);
    EXPECT_TRUE(game->WinTest());
    EXPECT_EQ(score.GetStep(), 13);
}

TEST_F(AutoCompleteTest, ATableThatCannotFinishStopsInsteadOfSpinning) {
    // A saved game can hold a table the start test would never let through.
    Lay(0, {Id(S, 3), Id(H, 2)});
    autoComplete.Start();
    EXPECT_FALSE(autoComplete.IsRunning());
    EXPECT_FALSE(game->IsAutoPlay());
    EXPECT_FALSE(game->WinTest());
    // The screen hears the end as it hears a won one, and gives the table back.
    app.Advance(0.2);
    EXPECT_EQ(cardMovePosts, 1);
}

TEST_F(AutoCompleteTest, TheLifecycleWinTestDecidesTheEnd) {
    LayTwentyCardStock();
    int asked = 0;
    events.testIfWon = [&]() -> std::optional<bool> {
        ++asked;
        return game->WinTest();
    };
    autoComplete.Start();
    app.Advance(8);
    EXPECT_FALSE(autoComplete.IsRunning());
    EXPECT_EQ(asked, 72);  // after every card and every draw
    // The lifecycle adds the bonus itself.
    EXPECT_EQ(score.GetScore(), 32 * 100 + 20 * 200);
}

}  // namespace
}  // namespace table::testing
