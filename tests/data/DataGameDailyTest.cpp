/*
 * Checks the daily-challenge calendar: how a month is laid out, which months and days are open on
 * a given date, and what survives a restart. PlayerWorld fixes the date, and Restart starts a new
 * app on a chosen date over the same stored data, so the tests ask for DataGameDaily::Instance()
 * again after it. The calendar tests run StartSession and reduce the save to one MonthShape per
 * month. The DailyChallenge tests record results, selections and rewards and read them back, some
 * of them from the stored JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataGameDaily.h"
#include "data/PlayerWorld.h"

using data::DataGameDaily;
using data::DataMonthState;
using data::Define;
using data_test::Date;
using data_test::LogLines;
using data_test::PlayerWorld;

namespace {

// A month as the calendar holds it: its id, its length and how many days lead off unlocked.
struct MonthShape {
    // For example {2027, 1, 31, 15} is January 2027 with its 31 days, the first 15 of them open.
    int year, month, days, unlocked;
};

// Reduces the save to shapes and checks each month's consistency on the way, so a broken month
// fails the test even when the counts match.
std::vector<MonthShape> ShapeOf(const data::DataGameDailySave& save) {
    std::vector<MonthShape> shape;
    for (const auto& m : save.monthList) {
        int unlocked = 0;
        // Anything but isLock counts as open, finished days included. The size is tested first, so
        // a fully open month stops at its end.
        while (unlocked < static_cast<int>(m.dayList.size()) &&
               m.dayList[static_cast<std::size_t>(unlocked)].dayState != Define::DayState::isLock)
            ++unlocked;
        // The year is taken from the first day; a month without days gets 0, which no expected
        // shape contains.
        const int year = m.dayList.empty() ? 0 : m.dayList.front().year;
        shape.push_back({year, m.month, static_cast<int>(m.dayList.size()), unlocked});
        // Unlocked days lead, locked days follow: nothing locked in between.
        for (std::size_t i = static_cast<std::size_t>(unlocked); i < m.dayList.size(); ++i)
            EXPECT_EQ(m.dayList[i].dayState, Define::DayState::isLock) << m.monthId << " day " << i + 1;
        EXPECT_EQ(m.monthId, DataMonthState::MonthId(year, m.month));
    }
    return shape;
}

// Comparing the vectors needs this operator, and it has to be in the same namespace as MonthShape
// to be found from the library's code. The vector comparison also covers length and order.
bool operator==(const MonthShape& a, const MonthShape& b) {
    return a.year == b.year && a.month == b.month && a.days == b.days && a.unlocked == b.unlocked;
}

// Writes each month as open days over all days, such as "2027-1 15/31; ", to make a failed
// comparison readable.
std::string Describe(const std::vector<MonthShape>& shape) {
    std::string text;
    for (const auto& m : shape)
        text += std::to_string(m.year) + "-" + std::to_string(m.month) + " " + std::to_string(m.unlocked) +
                "/" + std::to_string(m.days) + "; ";
    return text;
}

// What the new-day routine does to the calendar at the start of a session.
void StartSession() {
    auto* daily = DataGameDaily::Instance();
    // Months are added before days are unlocked, so the unlocking also reaches months that have
    // just arrived.
    daily->CheckAndAddMonth();
    daily->UnlockDay();
}

}  // namespace

// firstDayOfWeek counts from Sunday as 0, and weekCount is the number of calendar rows.
struct MonthCase {
    int year, month;
    int days, firstDayOfWeek, weekCount, monthId;
};

class MonthLayout : public testing::TestWithParam<MonthCase> {};

TEST_P(MonthLayout, DaysWeekdayRowsAndId) {
    const MonthCase c = GetParam();
    const DataMonthState m = DataMonthState::Create(c.year, c.month);
    // Stops the test on a wrong length, so back() is never called on an empty list.
    ASSERT_EQ(static_cast<int>(m.dayList.size()), c.days);
    EXPECT_EQ(m.dayList.back().day, c.days);
    EXPECT_EQ(m.firstDayOfWeek, c.firstDayOfWeek);
    EXPECT_EQ(m.weekCountOfMonth, c.weekCount);
    EXPECT_EQ(m.monthId, c.monthId);
    EXPECT_FALSE(m.hasGetReward);
}

// The rows are the leading blanks plus the days, divided by 7 and rounded up, but at least 5.
// January 2027 has 5 + 31 = 36 cells and needs 6 rows, September 2028 has 5 + 30 = 35 and fits in
// 5. The id counts months at 12 a year from 2000, so December 2026 is 26 * 12 + 12 = 324.
INSTANTIATE_TEST_SUITE_P(Calendar, MonthLayout,
                         testing::Values(MonthCase{2026, 12, 31, 2, 5, 324},  // the documented id
                                         MonthCase{2026, 2, 28, 0, 5, 314},   // 28 days from Sunday: still 5
                                         MonthCase{2028, 2, 29, 2, 5, 338},   // leap February
                                         MonthCase{2027, 2, 28, 1, 5, 326},
                                         MonthCase{2027, 1, 31, 5, 6, 325},  // 31 days from Friday
                                         MonthCase{2026, 8, 31, 6, 6, 320},  // 31 days from Saturday
                                         MonthCase{2028, 4, 30, 6, 6, 340},  // 30 days from Saturday
                                         MonthCase{2028, 9, 30, 5, 5, 345},  // 30 days from Friday fits
                                         MonthCase{2100, 2, 28, 1, 5, 1202}  // century, not leap
                                         ));

struct FirstStartCase {
    engine::DateTime today;
    std::vector<MonthShape> expected;
};

class FirstStart : public testing::TestWithParam<FirstStartCase> {};

TEST_P(FirstStart, CurrentMonthAndTheTwoBefore) {
    const FirstStartCase c = GetParam();
    PlayerWorld world(c.today);
    StartSession();
    const auto shape = ShapeOf(DataGameDaily::Instance()->GetDataGameDailySave());
    EXPECT_EQ(shape, c.expected) << Describe(shape);
}

// The dates cover a window reaching back over New Year, the last day of a month with nothing left
// locked, and the first day of a month just after a leap February.
INSTANTIATE_TEST_SUITE_P(
    Calendar, FirstStart,
    testing::Values(
        FirstStartCase{Date(2027, 1, 15), {{2026, 11, 30, 30}, {2026, 12, 31, 31}, {2027, 1, 31, 15}}},
        FirstStartCase{Date(2027, 2, 28), {{2026, 12, 31, 31}, {2027, 1, 31, 31}, {2027, 2, 28, 28}}},
        FirstStartCase{Date(2028, 3, 1), {{2028, 1, 31, 31}, {2028, 2, 29, 29}, {2028, 3, 31, 1}}}));

struct RestartCase {
    engine::DateTime first, later;
    std::vector<MonthShape> expected;
};

class LaterStart : public testing::TestWithParam<RestartCase> {};

// The second session must extend the stored calendar, not rebuild it. A first start on 2 January
// 2027 would give three months, but coming from 20 December there are four, because October stays.
TEST_P(LaterStart, GrowsByWholeMonthsReadBackByANewApp) {
    const RestartCase c = GetParam();
    PlayerWorld world(c.first);
    StartSession();
    world.Restart(c.later);
    StartSession();
    const auto shape = ShapeOf(DataGameDaily::Instance()->GetDataGameDailySave());
    EXPECT_EQ(shape, c.expected) << Describe(shape);
    // What the app shows is what it stored.
    world.Restart(c.later);
    // StartSession is not called again before this read, so months the test saw only in memory
    // would be missing here.
    const auto reread = ShapeOf(DataGameDaily::Instance()->GetDataGameDailySave());
    EXPECT_EQ(reread, c.expected) << Describe(reread);
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, LaterStart,
    testing::Values(
        // January's remaining days open up; February and March arrive whole, April up to today.
        RestartCase{Date(2027, 1, 15),
                    Date(2027, 4, 3),
                    {{2026, 11, 30, 30},
                     {2026, 12, 31, 31},
                     {2027, 1, 31, 31},
                     {2027, 2, 28, 28},
                     {2027, 3, 31, 31},
                     {2027, 4, 30, 3}}},
        // December to January.
        RestartCase{Date(2026, 12, 20),
                    Date(2027, 1, 2),
                    {{2026, 10, 31, 31}, {2026, 11, 30, 30}, {2026, 12, 31, 31}, {2027, 1, 31, 2}}},
        // Later in the same month: no month added, today unlocked.
        RestartCase{Date(2027, 1, 15),
                    Date(2027, 1, 20),
                    {{2026, 11, 30, 30}, {2026, 12, 31, 31}, {2027, 1, 31, 20}}}));

TEST(DailyChallenge, FinishingKeepsTheHigherScoreAndMedal) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* daily = DataGameDaily::Instance();
    daily->FinishOneDailyChallenge(2027, 1, 10, Define::DayState::isFinish, 3, 900);
    // The second result is worse in both medal and score, so neither may replace what the first
    // one set.
    daily->FinishOneDailyChallenge(2027, 1, 10, Define::DayState::isFinish, 0, 700);
    const auto* day = daily->GetOneDaySave(2027, 1, 10);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->dayState, Define::DayState::isFinish);
    EXPECT_EQ(day->bestScore, 900);
    EXPECT_EQ(day->metalState, 3);

    // Nothing asks for a save beforehand: finishing a day has to store it by itself.
    world.Restart(Date(2027, 1, 15));
    const auto* stored = DataGameDaily::Instance()->GetOneDaySave(2027, 1, 10);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->bestScore, 900);
    EXPECT_EQ(stored->dayState, Define::DayState::isFinish);
}

TEST(DailyChallenge, AFinishedDayStaysFinishedWhenMonthsAreAdded) {
    PlayerWorld world(Date(2027, 1, 15));
    DataGameDaily::Instance()->FinishOneDailyChallenge(2027, 1, 15, Define::DayState::isFinish, 3, 500);
    world.Restart(Date(2027, 2, 2));
    // This opens 16 to 31 January and adds February. The 15th was finished before and must not
    // fall back to unLock when the days around it are opened.
    StartSession();
    auto* daily = DataGameDaily::Instance();
    EXPECT_EQ(daily->GetOneDaySave(2027, 1, 15)->dayState, Define::DayState::isFinish);
    EXPECT_EQ(daily->GetOneDaySave(2027, 1, 16)->dayState, Define::DayState::unLock);
    EXPECT_EQ(daily->GetAllMonthFinishDaysCount(), 1);
}

TEST(DailyChallenge, MissingMonthAnswersNoneWithOneErrorLine) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* daily = DataGameDaily::Instance();
    {
        // Each block has its own log capture, so the count of 1 covers that block's call alone.
        LogLines log;
        // The calendar holds November to January, so February lies after it and October before it.
        // The ids in the messages are 27 * 12 + 2 = 326 and 26 * 12 + 10 = 322.
        EXPECT_EQ(daily->GetOneMonthSave(2027, 2), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error in SetDayState, wrong monthid 326"), 1);
    }
    {
        LogLines log;
        EXPECT_EQ(daily->GetOneDaySave(2026, 10, 1), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error in SetDayState, wrong monthid 322"), 1);
    }
    {
        // Finishing a day of an unknown month changes nothing but still writes the record.
        LogLines log;
        // The record is blanked first, so finding text in it afterwards proves that this call
        // wrote it.
        world.Store(DataGameDaily::DataGameDailySaveName, "");
        daily->FinishOneDailyChallenge(2030, 5, 1, Define::DayState::isFinish, 3, 100);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error in SetDayState, wrong monthid 365"), 1);
        EXPECT_FALSE(world.Stored(DataGameDaily::DataGameDailySaveName).empty());
        EXPECT_EQ(daily->GetAllMonthFinishDaysCount(), 0);
    }
    // The month exists here but the day does not: January runs from 1 to 31, and the numbers just
    // outside both ends give null.
    EXPECT_EQ(daily->GetOneDaySave(2027, 1, 32), nullptr);
    EXPECT_EQ(daily->GetOneDaySave(2027, 1, 0), nullptr);
}

TEST(DailyChallenge, LastUnfinishedDayPreselection) {
    PlayerWorld world(Date(2027, 1, 15));
    auto* daily = DataGameDaily::Instance();
    // The argument is a position in the month list, not a month number: 0 is November, 1 December
    // and 2 January.
    EXPECT_EQ(daily->GetLastUnfinishedDayInMonth(2), 15);  // January: today, later days are locked
    EXPECT_EQ(daily->GetLastUnfinishedDayInMonth(0), 30);  // November: its last day
    for (int day = 3; day <= 15; ++day)
        daily->FinishOneDailyChallenge(2027, 1, day, Define::DayState::isFinish, 3, 100);
    // Days 3 to 15 are finished and 16 to 31 locked, so the search downwards ends at day 2.
    EXPECT_EQ(daily->GetLastUnfinishedDayInMonth(2), 2);
    // Nothing left to play: the finished-day count.
    daily->FinishOneDailyChallenge(2027, 1, 1, Define::DayState::isFinish, 3, 100);
    daily->FinishOneDailyChallenge(2027, 1, 2, Define::DayState::isFinish, 3, 100);
    // This 15 is the number of finished days, no longer an open day as in the first check; the
    // locked days after it are still not offered.
    EXPECT_EQ(daily->GetLastUnfinishedDayInMonth(2), 15);
    EXPECT_EQ(DataGameDaily::GetOneMonthFinishDaysCount(*daily->GetOneMonthSave(2027, 1)), 15);
    daily->FinishOneDailyChallenge(2026, 12, 31, Define::DayState::isFinish, 3, 100);
    // Fifteen days in January and one in December.
    EXPECT_EQ(daily->GetAllMonthFinishDaysCount(), 16);
    EXPECT_EQ(daily->GetLastUnfinishedDayInMonth(3), 0);  // no such month
}

TEST(DailyChallenge, SelectionAndRewardAreStored) {
    PlayerWorld world(Date(2027, 1, 15));
    EXPECT_FALSE(DataGameDaily::Instance()->GetDataGameDailySave().SelectDateTime().has_value());
    DataGameDaily::Instance()->SetDaySelect(2026, 12, 24);
    // The call takes a day, but the reward flag belongs to the month: December gets it and January
    // does not.
    DataGameDaily::Instance()->SetOneMonthReward(2026, 12, 24);

    world.Restart(Date(2027, 1, 15));
    auto* daily = DataGameDaily::Instance();
    const auto selected = daily->GetDataGameDailySave().SelectDateTime();
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->year, 2026);
    EXPECT_EQ(selected->month, 12);
    EXPECT_EQ(selected->day, 24);
    EXPECT_TRUE(daily->GetOneMonthSave(2026, 12)->hasGetReward);
    EXPECT_FALSE(daily->GetOneMonthSave(2027, 1)->hasGetReward);

    // Reads the stored text itself, because a field renamed in both writer and reader would pass
    // the checks above and still lose existing saves.
    const auto json = world.StoredJson(DataGameDaily::DataGameDailySaveName);
    EXPECT_EQ(json["selectYear"], 2026);
    EXPECT_EQ(json["selectMonth"], 12);
    EXPECT_EQ(json["selectDay"], 24);
    // Both indexes start at 0: month 1 is December, after November, and day 23 is the 24th.
    const auto& day = json["monthList"][1]["dayList"][23];
    for (const char* field : {"dayState", "metalState", "bestScore", "year", "month", "day"})
        EXPECT_TRUE(day.contains(field)) << field;
    for (const char* field :
         {"dayList", "firstDayOfWeek", "weekCountOfMonth", "monthId", "month", "hasGetReward"})
        EXPECT_TRUE(json["monthList"][1].contains(field)) << field;
    EXPECT_EQ(json["monthList"][1]["monthId"], 324);
}
