/*
 * Plays whole games of solitaire without a screen and checks what the logic and the controller
 * leave behind: level codes, posted states, sounds, piles and undo records. Each test builds its
 * own GameWorld on the tables of 50 deals that the fixture wrote beforehand. Deals and animations
 * run on app time, so a test advances it, through Settle or single frames, before it reads their
 * result. Lay rearranges the piles where a rule needs a position the deal does not give.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/DealDatabase.h"
#include "flow/GameWorld.h"
#include "platform/core/LogLines.h"
#include "support/TempDir.h"
#include "table/RecordList.h"

namespace flow {
namespace {

using testing::CardId;
using testing::GameWorld;

class GameLogicTest : public ::testing::Test {
  protected:
    // The 50 rows share one deal and differ only in their codes, 101 to 150, so the level code
    // tells which row was taken. Both tables, 1 and 3, get the rows, because a test switches the
    // draw count to three.
    GameLogicTest() {
        std::vector<testing::DealRow> rows;
        for (int i = 1; i <= 50; ++i)
            rows.push_back({i, 100 + i, testing::CardsText(testing::TapThroughDeal())});
        testing::WriteDealTable(dir / "Level.db", 1, rows);
        testing::WriteDealTable(dir / "Level.db", 3, rows);
    }
    GameWorld::Options Options() const { return {dir.path(), dir / "Level.db"}; }

    // How many of `games` new games of `type` were shuffled, starting from `playTime` games played.
    static int Shuffled(GameWorld& world, GameType type, int playTime, int games) {
        // The loop calls NewGame on the logic itself, past GameWorld::NewGame and its
        // SavePlayTime, so the helper's own steps leave the count at `playTime` for the whole
        // batch.
        PlayerManager::Instance()->PlayTime = playTime;
        int shuffled = 0;
        for (int game = 0; game < games; ++game) {
            world.logic().NewGame(type, {2027, 5, 1});
            world.Settle(1.5);
            shuffled += world.logic().GetLevelCode() == GameLogic::RANDOM_LEVEL_CODE;
        }
        return shuffled;
    }

    // The worlds are locals of the test bodies, so they are gone before this folder object is
    // destroyed.
    testing_support::TempDir dir;
};

TEST_F(GameLogicTest, OnlyNormalGamesAfterTheFifthMayBeShuffled) {
    GameWorld world(Options());
    EXPECT_EQ(Shuffled(world, GameType::Normal, 5, 40), 0);
    EXPECT_EQ(Shuffled(world, GameType::Winnable, 20, 40), 0);
    EXPECT_EQ(Shuffled(world, GameType::Daily, 20, 20), 0);
    // Six is the first count at which a shuffle may occur, as the batch at five gave none.
    const int shuffled = Shuffled(world, GameType::Normal, 6, 100);
    EXPECT_GT(shuffled, 20);  // about four in ten
    EXPECT_LT(shuffled, 60);
}

TEST_F(GameLogicTest, DailyGamesTakeTheDealOfTheDateAndDrawCount) {
    GameWorld world(Options());
    world.logic().NewGame(GameType::Daily, {2027, 1, 5});
    world.Settle();
    // Day 5 + 30: index 35 of the 50 codes.
    EXPECT_EQ(world.logic().GetLevelCode(), 136);
    EXPECT_EQ(world.logic().GetGameType(), GameType::Daily);
    EXPECT_EQ(world.logic().GetDateTime(), (engine::DateTime{2027, 1, 5}));
}

TEST_F(GameLogicTest, TheDrawCountOfTheSettingsIsStoredAtEachNewGame) {
    GameWorld world(Options());
    world.NewGame();
    EXPECT_EQ(world.controller().GetGameDifficulty(), 1);
    // The setting changes between two games, and the 3 is expected once the next NewGame has
    // stored it.
    data::DataSetting::Instance()->SetGameCardNum(false);
    world.NewGame();
    EXPECT_EQ(world.logic().GetDiffculty(), 3);
    EXPECT_EQ(world.controller().GetGameDifficulty(), 3);
}

TEST_F(GameLogicTest, StateChangesArePostedOnceEach) {
    GameWorld world(Options());
    std::vector<int> posted;
    EventManager::Instance()->AddListener(MsgType::Game_StateChange, [&](const Message& message) {
        posted.push_back(message.DataAs<int>().value_or(-1));
    });
    world.NewGame();
    EXPECT_EQ(posted, (std::vector<int>{1, 2}));
    // NewGame already ended in this state, so setting it again must add no third message.
    world.logic().SetGameState(GameState::Playing);
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(GameLogicTest, TheDealSoundPlaysThreeTimesAfterTheDeal) {
    GameWorld world(Options());
    world.NewGame();
    EXPECT_EQ(std::count(world.sounds.begin(), world.sounds.end(), "se_newdeal"), 3);
}

TEST_F(GameLogicTest, TheDealIsDrawnInPileOrderBehindTheRest) {
    GameWorld world(Options());
    world.NewGame();
    world.logic().Reset();
    const auto& stock = world.pile(14).GetCards();
    ASSERT_EQ(stock.size(), 52u);
    for (std::size_t i = 0; i < stock.size(); ++i) {
        EXPECT_EQ(stock[i]->node().GetSiblingIndex(), static_cast<int>(i));
        EXPECT_FALSE(stock[i]->IsUp());
        EXPECT_TRUE(stock[i]->node().activeSelf());
    }
}

TEST_F(GameLogicTest, ADragOverTwoAcceptingPilesDropsOnTheLowerIndex) {
    GameWorld world(Options());
    world.NewGame();
    world.Lay(2, {CardId(2, 8)});
    world.Lay(3, {CardId(4, 8)});
    world.Lay(5, {CardId(1, 7)});
    // Put the seven across both eights.
    table::Card& seven = world.card(CardId(1, 7));
    const engine::Rect left = world.card(CardId(2, 8)).node().WorldRect();
    const engine::Rect right = world.card(CardId(4, 8)).node().WorldRect();
    // Halfway between the two centres the seven overlaps both eights alike, so only the pile order
    // can decide between 2 and 3.
    const engine::Vector2 between = (left.center() + right.center()) * 0.5f;
    seven.node().SetPosition({between.x, between.y, 0});
    EXPECT_EQ(world.controller().GetIntersectingStack(seven), &world.pile(2));
    // Touching edges are no overlap.
    seven.node().SetPosition({right.xMax() + seven.node().WorldRect().width / 2, right.center().y, 0});
    EXPECT_EQ(world.controller().GetIntersectingStack(seven), nullptr);
}

TEST_F(GameLogicTest, TheMagicWandLiftsTheLowestCandidateAndLeavesNothingToUndo) {
    GameWorld world(Options());
    world.NewGame();
    // No hidden column card fits a foundation: the stock's aces are the candidates; among equal ranks
    // the first found, bottom of the stock upwards, is the ace of diamonds.
    const auto found = world.controller().FindMagicMove();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetCardId(), CardId(4, 1));
    EXPECT_EQ(found->GetStackId(), 7);

    // Bury an ace under a column: the hidden card wins over the stock's aces.
    world.Lay(6, {CardId(4, 2)});
    world.pile(6).GetCards()[0]->FlipDown(false);
    table::Card& hiddenTwo = world.card(CardId(4, 2));
    // Lay turns its cards face up, so the two has to be turned down after it. Its ace, id 39, then
    // goes to pile 7, which makes the two playable there: (4 - 1) * 13 + 2 - 1 = 40.
    hiddenTwo.FlipDown(false);
    world.Lay(7, {CardId(4, 1)});
    const auto hidden = world.controller().FindMagicMove();
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->GetCardId(), CardId(4, 2));
    EXPECT_EQ(hidden->GetStackId(), 7);

    // Drawing from the stock gives the undo list an entry first; without it, the empty list at the
    // end would prove nothing.
    world.TapPile(14);
    ASSERT_FALSE(world.records().IsEmpty());
    ASSERT_TRUE(world.controller().StartMagicMove());
    EXPECT_TRUE(world.controller().IsAutoPlay());
    world.Settle(4);
    EXPECT_FALSE(world.controller().IsAutoPlay());
    EXPECT_EQ(world.card(CardId(4, 2)).GetStackId(), 7);
    EXPECT_TRUE(world.card(CardId(4, 2)).IsUp());
    EXPECT_TRUE(world.records().IsEmpty());
}

TEST_F(GameLogicTest, ARefusedTapShakesTheCardWithTheCardsAboveIt) {
    GameWorld world(Options());
    world.NewGame();
    world.Lay(1, {CardId(1, 5), CardId(2, 4)});  // nothing takes a black five
    // Drops the deal sounds, so that the list compared below holds only the refusal.
    world.sounds.clear();
    // Press and Release stand in place of Tap, whose half second of settling could let the shake
    // end before it is counted.
    world.Press(world.TapPoint(CardId(1, 5)));
    world.Release(world.TapPoint(CardId(1, 5)));
    EXPECT_EQ(world.Shaking(), 2);
    EXPECT_EQ(world.card(CardId(2, 4)).GetState(), table::Card::State::Shake);
    EXPECT_EQ(world.sounds, (std::vector<std::string>{"se_errowcard"}));
    EXPECT_EQ(world.score().GetStep(), 0);
    EXPECT_FALSE(world.controller().onTapped);
}

TEST_F(GameLogicTest, HintsAreRefusedWithoutAGameInPlay) {
    GameWorld world(Options());
    EXPECT_EQ(world.controller().Hint(), table::Hint::Mode::Undefine);
    world.NewGame();
    EXPECT_NE(world.controller().Hint(), table::Hint::Mode::Undefine);
}

}  // namespace
}  // namespace flow
