/*
 * These tests drive the DataGameUser singleton through PlayerWorld, which supplies the date, the
 * stored records and a list of analytics calls. A test changes counters through the singletons,
 * then uses Restart to start the app again on a chosen date with the stored records still in
 * place. RunNewDay then shows whether that date counts as a new day and what the routine resets.
 * Singleton pointers are fetched again after Restart, because the earlier ones belong to the app
 * that ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataGameDaily.h"
#include "data/DataGameUser.h"
#include "data/DataStatistics.h"
#include "data/PlayerWorld.h"

using data::DataGameUser;
using data::Define;
using data_test::Date;
using data_test::PlayerWorld;

namespace {

// Runs the new-day routine the way the screen router does; true when it was a new day.
bool RunNewDay(int* onNewDayCalls = nullptr) {
    // The lambda copies the pointer, so the caller's counter must outlive the call. With the
    // default null pointer nothing is counted and only the result matters.
    return DataGameUser::Instance()->RunNewDayRoutine([onNewDayCalls] {
        if (onNewDayCalls) ++*onNewDayCalls;
    });
}

}  // namespace

TEST(NewDay, FirstStartRunsTheRoutine) {
    PlayerWorld world(Date(2027, 3, 1));
    auto* user = DataGameUser::Instance();
    // Stored before the routine: yesterday's day number, so it runs.
    EXPECT_EQ(world.StoredJson(DataGameUser::DataGameUserSaveName)["finishDailyTime"], 0);
    // A fresh record holds the day number minus one with the month unchanged: on 1 March that is
    // day 0 of month 3, not the last day of February. Day 0 never equals a real date, so the first
    // start always counts as a new day.
    EXPECT_EQ(world.StoredJson(DataGameUser::DataGameUserSaveName)["finishDailyMonth"], 3);
    int calls = 0;
    EXPECT_TRUE(RunNewDay(&calls));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(user->GetDataGameUser().finishDailyTime, 1);
    EXPECT_EQ(user->GetDataGameUser().finishDailyMonth, 3);
    EXPECT_EQ(user->GetDataGameUser().dayTime, 1);
    const auto stored = world.StoredJson(DataGameUser::DataGameUserSaveName);
    EXPECT_EQ(stored["finishDailyTime"], 1);
    EXPECT_EQ(stored["dayTime"], 1);
    // The calendar came up with the routine.
    EXPECT_EQ(data::DataGameDaily::Instance()->GetOneDaySave(2027, 3, 1)->dayState, Define::DayState::unLock);
    EXPECT_TRUE(world.analytics().calls.empty());
}

// The stored mark is a day and a month without a year, so 1 March 2028 matches a mark left on 1
// March 2027.
TEST(NewDay, SameDayAndSameDateAYearLaterAreNotNewDays) {
    PlayerWorld world(Date(2027, 3, 1));
    ASSERT_TRUE(RunNewDay());
    // Both values are ones the new-day routine would set back to 0. Finding 1 and 400 after each
    // restart shows that it did not run.
    DataGameUser::Instance()->SetOneDayTimes();
    data::DataStatistics::Instance()->SetDailyRecord(400);

    for (const auto& later : {engine::DateTime{2027, 3, 1, 23, 59, 0}, Date(2028, 3, 1)}) {
        world.Restart(later);
        int calls = 0;
        EXPECT_FALSE(RunNewDay(&calls)) << later.ToIsoString();
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().dayTime, 1);
        EXPECT_EQ(DataGameUser::Instance()->GetDataDailyGiftSave().oneDayTimes, 1);
        EXPECT_EQ(data::DataStatistics::Instance()->DailyRecordScore(), 400);
        EXPECT_TRUE(world.analytics().calls.empty());
    }
}

// Going from 31 March to 1 April changes both parts of the mark, and the day number falls from 31
// to 1. A check for a larger day number would miss this.
TEST(NewDay, NextDayResetsTodaysValuesAndReportsYesterdayOnce) {
    PlayerWorld world(Date(2027, 3, 31));
    ASSERT_TRUE(RunNewDay());
    auto* user = DataGameUser::Instance();
    auto* stats = data::DataStatistics::Instance();
    // Each win also raises winTimesInOneDay in DataGameUser, which gives the 2 in the report
    // below.
    stats->WinBattle(false, 500, 100, 200);
    stats->WinBattle(false, 600, 100, 200);
    stats->SetDailyRecord(600);
    user->SetOneDayTimes();
    user->SetOneDayAdTimes();
    user->SetOneDayAdTimes();

    world.Restart(Date(2027, 4, 1));
    user = DataGameUser::Instance();
    EXPECT_TRUE(RunNewDay());
    EXPECT_EQ(user->GetDataGameUser().dayTime, 2);
    EXPECT_EQ(user->GetDataDailyGiftSave().oneDayTimes, 0);
    EXPECT_EQ(user->GetDataDailyGiftSave().oneDayAdTimes, 2);  // kept until the report
    EXPECT_EQ(data::DataStatistics::Instance()->DailyRecordScore(), 0);
    EXPECT_EQ(data::DataGameDaily::Instance()->GetOneDaySave(2027, 4, 1)->dayState, Define::DayState::unLock);
    EXPECT_EQ(data::DataGameDaily::Instance()->GetOneDaySave(2027, 4, 2)->dayState, Define::DayState::isLock);

    // Wins send reports of their own for a player's first games, so the list is emptied to leave
    // only what UpdateUmengData sends.
    world.analytics().calls.clear();
    user->UpdateUmengData();
    // The vectors compare in order: ads first, then wins. Both counts drop to 0 after sending, so
    // a second call has nothing left of yesterday to report.
    EXPECT_EQ(world.analytics().calls,
              (std::vector<std::string>{"WatchAdTimesInOneDay:2", "WinTimesInOneDay:2"}));
    EXPECT_EQ(user->GetDataDailyGiftSave().oneDayAdTimes, 0);
    EXPECT_EQ(user->GetDataGameUser().winTimesInOneDay, 0);

    // This restart checks that the zeroed counts and the new mark, day 1 of month 4, reached
    // storage and not just memory.
    world.Restart(Date(2027, 4, 1));
    EXPECT_EQ(world.StoredJson(DataGameUser::DataDailyGiftSaveName)["oneDayAdTimes"], 0);
    EXPECT_EQ(world.StoredJson(DataGameUser::DataGameUserSaveName)["winTimesInOneDay"], 0);
    EXPECT_EQ(world.StoredJson(DataGameUser::DataGameUserSaveName)["finishDailyTime"], 1);
    EXPECT_EQ(world.StoredJson(DataGameUser::DataGameUserSaveName)["finishDailyMonth"], 4);
}

TEST(NewDay, CountsOfAPlayerWithNoGamesAreClearedUnreported) {
    PlayerWorld world(Date(2027, 3, 1));
    auto* user = DataGameUser::Instance();
    // Raising the win count directly leaves PlayTimes at 0, which WinBattle would not.
    // UpdateUmengData then sends nothing but still clears both counts.
    for (int i = 0; i < 3; ++i) user->SetWinTimesInOneDay();
    user->SetOneDayAdTimes();
    ASSERT_EQ(data::DataStatistics::Instance()->PlayTimes(), 0);
    user->UpdateUmengData();
    EXPECT_TRUE(world.analytics().calls.empty());
    EXPECT_EQ(user->GetDataGameUser().winTimesInOneDay, 0);
    EXPECT_EQ(user->GetDataDailyGiftSave().oneDayAdTimes, 0);
}

TEST(UserRecords, ANewAppReadsBackAllFour) {
    PlayerWorld world(Date(2027, 3, 10));
    auto* user = DataGameUser::Instance();
    EXPECT_TRUE(user->CanShare());
    // The share mark is the day of the month, here 10. CanShare is false while it equals today's
    // day and true again on the 11th.
    user->SetUserShareTime();
    EXPECT_FALSE(user->CanShare());
    user->SaveEasyLevel(17);
    user->SetLoginThemeIndex();
    user->SetIsFirstTime();
    // The two overloads fill different fields: three ints set chapter, level and begin line, while
    // a vector sets the last game's card list.
    user->SetLastGameIndex(2, 5, 40);
    user->SetLastGameIndex(std::vector<int>{3, 1, 4});
    user->SetSavedCardList({{1, 2}, {3}}, {{true, false}, {true}}, {7}, /*isDrawThree=*/true,
                           Define::GameMode::daily);

    world.Restart(Date(2027, 3, 11));
    user = DataGameUser::Instance();
    EXPECT_EQ(user->GetDataFBShareSave().shareTime, 10);
    EXPECT_TRUE(user->CanShare());
    EXPECT_EQ(user->GetDataGameUser().EasyLevel, std::vector<int>{17});
    EXPECT_EQ(user->GetDataGameUser().loginThemeIndex, 1);
    EXPECT_FALSE(user->GetDataGameUser().isFirstTime);
    const auto& playing = user->GetDataGamePlayingSave();
    EXPECT_EQ(playing.LastChapter, 2);
    EXPECT_EQ(playing.LastLevel, 5);
    EXPECT_EQ(playing.LastBeginLine, 40);
    EXPECT_EQ(playing.lastGameCardList, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(playing.savedCardListUC, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(playing.savedCardFlip, (std::vector<std::vector<bool>>{{true, false}, {true}}));
    // The setter takes isDrawThree but the record keeps the opposite flag, so true going in reads
    // back as false.
    EXPECT_FALSE(playing.isDrawOneCard);
    EXPECT_EQ(playing.gameMode, Define::GameMode::daily);
    EXPECT_EQ(world.StoredJson(DataGameUser::DataGamePlayingSaveName)["gameMode"], 1);

    // Clearing drops the saved cards but keeps the position in the levels, so LastLevel is still
    // 5.
    user->ClearSavedCardList();
    EXPECT_TRUE(user->GetDataGamePlayingSave().savedCardListUC.empty());
    EXPECT_EQ(user->GetDataGamePlayingSave().LastLevel, 5);
    EXPECT_EQ(DataGameUser::GetFalseList(3), (std::vector<bool>{false, false, false}));
}
