/*
 * These tests feed finished games into the DataStatistics singleton and check what it derives from
 * them. WinBattle and LoseBattle update the counters of one mode and the overall ones, from which
 * ratios, bests and streaks follow; PlayDailyBattle counts a game without assigning it to a mode.
 * The same calls report a player's first three games to analytics, and wins also raise today's
 * count in DataGameUser. Later tests cover resetting, high scores, storage across a restart and
 * counters at the top of the int range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataGameUser.h"
#include "data/DataStatistics.h"
#include "data/PlayerWorld.h"

using data::DataStatistics;
using data_test::Date;
using data_test::PlayerWorld;

namespace {

// Names for the first argument of WinBattle and LoseBattle: false feeds the Mode1 values and true
// the Mode2 values.
constexpr bool kDrawOne = false;
constexpr bool kDrawThree = true;

}  // namespace

struct RatioCase {
    int wins, plays;
    double ratio;
};

class WinRatio : public testing::TestWithParam<RatioCase> {};

// Eighths are exact in binary, so these are true ties: 0.125 goes down to 0.12 and 0.375 up to
// 0.38, each to the even last digit. Rounding halves up would give 0.13 and 0.63 for 1/8 and 5/8.
TEST_P(WinRatio, TwoDecimalsTiesToEven) {
    const RatioCase c = GetParam();
    EXPECT_DOUBLE_EQ(DataStatistics::WinRatio(c.wins, c.plays), c.ratio) << c.wins << "/" << c.plays;
}

INSTANTIATE_TEST_SUITE_P(Statistics, WinRatio,
                         testing::Values(RatioCase{1, 8, 0.12}, RatioCase{3, 8, 0.38}, RatioCase{5, 8, 0.62},
                                         RatioCase{7, 8, 0.88}, RatioCase{1, 3, 0.33}, RatioCase{2, 3, 0.67},
                                         RatioCase{0, 5, 0.0}, RatioCase{8, 8, 1.0}, RatioCase{1, 400, 0.0}));

TEST(Statistics, RatiosOfPlayedGamesPerModeAndOverall) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* stats = DataStatistics::Instance();
    // Seven losses and one win make 1/8, a tie that rounds to 0.12. With only one mode played, the
    // overall ratio is the same.
    for (int i = 0; i < 7; ++i) stats->LoseBattle(kDrawOne);
    stats->WinBattle(kDrawOne, 500, 100, 240);
    EXPECT_DOUBLE_EQ(stats->Mode1winRatio(), 0.12);
    EXPECT_DOUBLE_EQ(stats->AllwinRatio(), 0.12);
    EXPECT_DOUBLE_EQ(stats->Mode2winRatio(), 0.0);  // no draw-three game: left alone

    for (int i = 0; i < 5; ++i) stats->LoseBattle(kDrawThree);
    // Three wins in eight games give 0.375, stored as 0.38. The draw-one ratio must stay as it
    // was.
    for (int i = 0; i < 3; ++i) stats->WinBattle(kDrawThree, 100, 90, 300);
    EXPECT_DOUBLE_EQ(stats->Mode2winRatio(), 0.38);
    EXPECT_DOUBLE_EQ(stats->Mode1winRatio(), 0.12);
    EXPECT_DOUBLE_EQ(stats->AllwinRatio(), 0.25);  // 4 of 16
    EXPECT_EQ(stats->AllplayTimes(), 16);
    EXPECT_EQ(stats->AllwinTimes(), 4);
    EXPECT_EQ(stats->PlayTimes(), 16);
    EXPECT_EQ(stats->WinTimes(), 4);
}

TEST(Statistics, FirstWinSetsTheBestsOfItsModeOnly) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* stats = DataStatistics::Instance();
    // The arguments after the mode are score, moves and time. Moves and time keep the smallest
    // value seen, so they start high, at 999 and 3599, for the first win to undercut; score keeps
    // the largest.
    stats->WinBattle(kDrawOne, 500, 100, 240);
    EXPECT_EQ(stats->Mode1bestMoves(), 100);
    EXPECT_EQ(stats->Mode1bestTimes(), 240);
    EXPECT_EQ(stats->Mode1bestScore(), 500);
    EXPECT_EQ(stats->Mode2bestMoves(), 999);
    EXPECT_EQ(stats->Mode2bestTimes(), 3599);
    EXPECT_EQ(stats->AllbestMoves(), 100);
    EXPECT_EQ(stats->AllbestTimes(), 240);
    EXPECT_EQ(stats->AllbestScore(), 500);
    EXPECT_DOUBLE_EQ(stats->AllwinRatio(), 1.0);
    // A slower, lower win keeps the bests; the summed score grows.
    stats->WinBattle(kDrawOne, 300, 150, 400);
    EXPECT_EQ(stats->Mode1bestMoves(), 100);
    EXPECT_EQ(stats->Mode1bestTimes(), 240);
    EXPECT_EQ(stats->Mode1bestScore(), 500);
    EXPECT_EQ(stats->Mode1cumulativeScore(), 800);
    EXPECT_EQ(stats->AllcumulativeScore(), 800);
    // Each win also counts toward today's wins.
    EXPECT_EQ(data::DataGameUser::Instance()->GetDataGameUser().winTimesInOneDay, 2);
}

// The overall streak is the longer of the two modes' current streaks, not a run of wins across
// modes. Draw-one and draw-three stand at 3 and 0, then 3 and 1, then 0 and 1, so the overall
// value goes 3, 3, 1.
TEST(Statistics, StreaksAcrossModes) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* stats = DataStatistics::Instance();
    for (int i = 0; i < 3; ++i) stats->WinBattle(kDrawOne, 100, 100, 100);
    // A loss ends the streak of its own mode only, so the three draw-one wins still count.
    stats->LoseBattle(kDrawThree);
    EXPECT_EQ(stats->AllwinSteakTimes(), 3);
    EXPECT_EQ(stats->Mode1winSteakTimes(), 3);
    EXPECT_EQ(stats->Mode2winSteakTimes(), 0);
    stats->WinBattle(kDrawThree, 100, 100, 100);
    EXPECT_EQ(stats->AllwinSteakTimes(), 3);
    stats->LoseBattle(kDrawOne);
    EXPECT_EQ(stats->AllwinSteakTimes(), 1);  // the draw-three streak is now the longer one
    EXPECT_EQ(stats->Mode1winSteakTimes(), 0);
}

TEST(Statistics, FirstThreeGamesAreReportedOnce) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* stats = DataStatistics::Instance();
    stats->WinBattle(kDrawOne, 100, 100, 100);
    stats->LoseBattle(kDrawThree);
    // A daily start takes the third report slot with its own text. The win after it is the fourth
    // game and sends nothing.
    stats->PlayDailyBattle();
    stats->WinBattle(kDrawOne, 100, 100, 100);
    EXPECT_EQ(world.analytics().calls, (std::vector<std::string>{"AfterFirstGame:win", "AfterSecondGame:lose",
                                                                 "AfterThirdGame:jump to daily"}));
    // A daily start counts as a game played, not as a mode game.
    EXPECT_EQ(stats->PlayTimes(), 4);
    EXPECT_EQ(stats->AllplayTimes(), 3);
}

// ResetData clears the mode and overall figures, puts the bests back to their starting values and
// zeroes both records. Games played, games won, the rated flag and the undo count stay, because
// they describe the player rather than the statistics page.
TEST(Statistics, ResetKeepsWhatThePlayerHasDone) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* stats = DataStatistics::Instance();
    stats->WinBattle(kDrawOne, 700, 80, 200);
    stats->LoseBattle(kDrawThree);
    stats->SetRecord(700);
    stats->SetDailyRecord(700);
    stats->SetRated();
    stats->SetUndo();
    stats->ResetData();

    EXPECT_EQ(stats->PlayTimes(), 2);
    EXPECT_EQ(stats->WinTimes(), 1);
    EXPECT_TRUE(stats->isRated());
    EXPECT_EQ(stats->UndoTimes(), 1);
    EXPECT_EQ(stats->AllplayTimes(), 0);
    EXPECT_EQ(stats->Mode1winTimes(), 0);
    EXPECT_EQ(stats->Mode1bestMoves(), 999);
    EXPECT_EQ(stats->Mode2bestTimes(), 3599);
    EXPECT_EQ(stats->AllbestMoves(), 999);
    EXPECT_EQ(stats->AllbestTimes(), 3599);
    EXPECT_EQ(stats->AllbestScore(), 0);
    EXPECT_EQ(stats->AllRecordScore(), 0);
    EXPECT_EQ(stats->DailyRecordScore(), 0);
    EXPECT_DOUBLE_EQ(stats->Mode1winRatio(), 0.0);
    // PlayTimes is still 2 here, so IsFirstPlay does not go by that counter.
    EXPECT_TRUE(stats->IsFirstPlay());

    // playtimes survived, so the third game is the last one reported.
    world.analytics().calls.clear();
    // These are games three and four by the surviving counter. Had the reset cleared it, the first
    // and second game would be reported again.
    stats->WinBattle(kDrawOne, 100, 100, 100);
    stats->WinBattle(kDrawOne, 100, 100, 100);
    EXPECT_EQ(world.analytics().calls, (std::vector<std::string>{"AfterThirdGame:win"}));
    // SetFirstGameStart is not called in this test, yet the flag is already down after the steps
    // above.
    EXPECT_FALSE(stats->IsFirstStartGame());
}

TEST(Statistics, RecordsAnswerTrueOnlyForANewHigh) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* stats = DataStatistics::Instance();
    // Only a strictly higher score counts as a record: 800 after 800 answers false.
    EXPECT_TRUE(stats->SetDailyRecord(800));
    EXPECT_FALSE(stats->SetDailyRecord(800));
    EXPECT_FALSE(stats->SetDailyRecord(799));
    // This is still a new high although the daily record is already 800, so the two records are
    // kept apart. Resetting the daily one below leaves 801 in place.
    EXPECT_TRUE(stats->SetRecord(800));
    EXPECT_FALSE(stats->SetRecord(800));
    EXPECT_TRUE(stats->SetRecord(801));
    stats->ResetDailyRecordScore();
    EXPECT_EQ(stats->DailyRecordScore(), 0);
    EXPECT_EQ(stats->AllRecordScore(), 801);
}

TEST(Statistics, FirstStartFlag) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* stats = DataStatistics::Instance();
    EXPECT_TRUE(stats->IsFirstStartGame());
    stats->SetFirstGameStart();
    EXPECT_FALSE(stats->IsFirstStartGame());
    world.Restart(Date(2027, 1, 15));
    EXPECT_FALSE(DataStatistics::Instance()->IsFirstStartGame());
    // The flag has its own preferences key outside the statistics record, with 0 meaning no longer
    // the first start. The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(world.app().prefs().GetInt("Pres_IsFirstStartGame", -1), 0);
}

TEST(Statistics, ANewAppReadsBackEveryValue) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* stats = DataStatistics::Instance();
    for (int i = 0; i < 7; ++i) stats->LoseBattle(kDrawOne);
    stats->WinBattle(kDrawOne, 500, 100, 240);
    stats->WinBattle(kDrawThree, 650, 120, 300);
    stats->SetRecord(650);
    stats->SetHint();
    // A copy by value, since the object behind stats must not be used after Restart.
    const data::DataStatisticsSave before = stats->dataSave;

    world.Restart(Date(2027, 1, 16));
    // Comparing as JSON covers every field that is written out, and needs no equality operator on
    // the struct.
    const nlohmann::json expected = before;
    const nlohmann::json reread = DataStatistics::Instance()->dataSave;
    EXPECT_EQ(reread, expected);
    EXPECT_DOUBLE_EQ(DataStatistics::Instance()->Mode1winRatio(), 0.12);
    // Field names are what other parts of the game read back.
    const auto stored = world.StoredJson(DataStatistics::keyData);
    for (const char* field :
         {"isRated", "playtimes", "wintimes", "Allwinratio", "AllwinSteaktimes", "Mode1winratio",
          "Mode2cumulativescore", "DailyRecordScore", "hintsTimes", "coinNum"})
        EXPECT_TRUE(stored.contains(field)) << field;
    EXPECT_EQ(stored["hintsTimes"], 1);
    // The exact count catches a field added or dropped without the list above noticing, so it has
    // to change together with the record.
    EXPECT_EQ(stored.size(), 34u);
}

TEST(Statistics, CountersDoNotWrapOnAnEditedRecord) {
    PlayerWorld world(Date(2027, 1, 15));
    // 2147483647 is the largest 32-bit int. One more game would overflow the play count, and
    // 2147483000 plus 5000 would pass the limit by 4353, so both must stop at the maximum. Signed
    // overflow is undefined behaviour in C++, which means the check has to come before the
    // addition.
    world.Store(DataStatistics::keyData, R"({"playtimes":2147483647,"Mode1cumulativescore":2147483000})");
    auto* stats = DataStatistics::Instance();
    stats->WinBattle(kDrawOne, 5000, 100, 100);
    EXPECT_EQ(stats->PlayTimes(), 2147483647);
    EXPECT_EQ(stats->Mode1cumulativeScore(), 2147483647);
}
