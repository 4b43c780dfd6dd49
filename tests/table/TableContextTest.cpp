#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

#include "engine/Node.h"
#include "table/CardGame.h"
#include "table/TableFixture.h"

namespace table::testing {
namespace {

// A second table beside the fixture's, on its own node.
struct OtherTable {
    explicit OtherTable(engine::App& app) : node(app.CreateNode("OtherTable")) {
        context.Create(node);
        context.CreateCardsAndStacks(node);
    }
    engine::Node& node;
    RecordingEvents events;
    TableContext context{&events};
};

class TableContextTest : public TableFixture {};

TEST_F(TableContextTest, TheFrontReachesTheNewestLiveTableAndForgetsADestroyedOne) {
    EXPECT_EQ(&ShareData::Get(), &context);
    {
        OtherTable other(app);
        EXPECT_EQ(&ShareData::Get(), &other.context);
        EXPECT_EQ(ShareData::Get().cards.size(), 52u);
        other.context.currentGame->SetAutoPlay(true);
        EXPECT_TRUE(ShareData::IsAutoPlay());
    }
    // Back to the fixture's table, whose game does not play by itself.
    EXPECT_EQ(&ShareData::Get(), &context);
    EXPECT_FALSE(ShareData::IsAutoPlay());
}

TEST(TableContextAlone, WithoutATableTheFrontAnswersAnEmptyOne) {
    engine::App app;
    {
        TableContext table;
        EXPECT_EQ(&ShareData::Get(), &table);
    }
    EXPECT_TRUE(ShareData::Get().cards.empty());
    EXPECT_TRUE(ShareData::Get().stacks.empty());
    EXPECT_EQ(ShareData::Get().currentGame, nullptr);
    EXPECT_FALSE(ShareData::IsAutoPlay());
    EXPECT_FALSE(ShareData::IsLeftHand());
    EXPECT_EQ(ShareData::GetSettingDifficulty(), ShareData::DIFFICULTY_1);
    ShareData::UpdateStackSpacing();  // nothing to lay out, nothing to reach
}

TEST_F(TableContextTest, EachTableAsksItsOwnEvents) {
    OtherTable other(app);
    other.events.drawCount = 3;
    other.events.leftHand = true;
    EXPECT_TRUE(other.context.IsDrawThreeGame());
    EXPECT_TRUE(other.context.IsLeftHand());
    EXPECT_FALSE(context.IsDrawThreeGame());
    EXPECT_FALSE(context.IsLeftHand());
}

// The deal runs on a host that outlives the table; a table that goes mid-deal must take its
// routine with it, or the next frame would run on a destroyed rules engine.
TEST_F(TableContextTest, ATableDestroyedMidDealStopsItsRoutines) {
    engine::Component& host = context.RoutineHost();
    const std::size_t before = host.runningRoutineCount();
    {
        OtherTable other(app);
        std::vector<int> deck(52);
        std::iota(deck.begin(), deck.end(), 0);
        for (int id : deck) other.context.stacks[14]->AddCard(*other.context.cards[std::size_t(id)]);
        other.context.currentGame->DealCards();
        app.Advance(0.05);
        ASSERT_EQ(host.runningRoutineCount(), before + 1);
    }
    EXPECT_EQ(host.runningRoutineCount(), before);
    app.Advance(1);  // nothing of the gone table runs
}

TEST_F(TableContextTest, TheWinRuleAddsTheBonusOnlyOnAWonTable) {
    // Not won: no bonus, whoever asks.
    gameScore->Init(100, 10, 60);
    EXPECT_FALSE(context.TestIfWon());
    EXPECT_EQ(gameScore->GetScore(), 100);
    // The lifecycle's answer wins over the table's own rule.
    events.testIfWon = [] { return std::optional<bool>(true); };
    EXPECT_TRUE(context.TestIfWon());
    EXPECT_EQ(gameScore->GetScore(), 100);
    // Every card on its foundation: the table's rule adds the bonus.
    events.testIfWon = nullptr;
    for (int suit = 0; suit < 4; ++suit) {
        std::vector<int> ids;
        for (int rank = 1; rank <= 13; ++rank) ids.push_back(suit * 13 + rank - 1);
        Lay(7 + suit, ids);
    }
    EXPECT_TRUE(context.TakeWin());
    EXPECT_GT(gameScore->GetScore(), 100);
}

}  // namespace
}  // namespace table::testing
