/*
 * Checks that a stored player record which cannot be read is logged and replaced by saved
 * defaults. Each case pairs a damaged text with its prefs key, the expected log line and a
 * function that creates the owning object and checks its defaults. The test stores the text, runs
 * that function, restarts the app on the same folder and runs it again. The text has to be stored
 * before the owner is created, because that is when it is read. The last test calls ParseRecord
 * directly and compares the error text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/DataGameDaily.h"
#include "data/DataGameUser.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "data/DataStatisticsSave.h"
#include "data/PlayerWorld.h"
#include "data/RecordJson.h"

using data_test::Date;
using data_test::LogLines;
using data_test::PlayerWorld;

struct MalformedCase {
    // Becomes part of the test's name, so it must be unique in the list and use only letters,
    // digits and underscores.
    const char* name;
    const char* key;
    std::string text;
    const char* logLine;  // written when the record is set aside
    // Creates the owner and checks it started from fresh defaults.
    std::function<void()> expectFresh;
};

class MalformedRecord : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRecord, IsReplacedByFreshDefaults) {
    const MalformedCase& c = GetParam();
    PlayerWorld world(Date(2027, 1, 15), "ru");
    world.Store(c.key, c.text);
    LogLines log;
    c.expectFresh();
    EXPECT_GE(log.Count(c.logLine), 1) << c.logLine;
    // The fresh record replaced the damaged one and reads back in a new app.
    EXPECT_TRUE(world.StoredJson(c.key).is_object()) << world.Stored(c.key);
    world.Restart(Date(2027, 1, 15), "ru");
    LogLines second;
    c.expectFresh();
    // The defaults look the same whether they were read back or made anew; only the absent log
    // line shows that the saved record parsed.
    EXPECT_EQ(second.Count(c.logLine), 0);
}

static void FreshSettings() {
    auto* s = data::DataSetting::Instance();
    // SettingsWrongType holds a valid "sound":false before its bad field, so true here shows that
    // nothing is kept from a half-read record.
    EXPECT_TRUE(s->GetGameSound());
    EXPECT_EQ(s->GetUnLockTheme(), std::vector<int>{0});
    // Russian comes from the "ru" the world was started with, as the damaged records name no
    // language.
    EXPECT_EQ(s->GetLanguage(), data::Language::Russian);
}

static void FreshStatistics() {
    auto* s = data::DataStatistics::Instance();
    EXPECT_EQ(s->PlayTimes(), 0);
    EXPECT_EQ(s->AllbestMoves(), 999);
}

static void FreshCalendar() {
    const auto& months = data::DataGameDaily::Instance()->GetDataGameDailySave().monthList;
    // Stops here on a wrong size, since back() on an empty list is undefined.
    // CalendarWithoutMonths stores just such a list, in valid JSON.
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months.back().monthId, data::DataMonthState::MonthId(2027, 1));
}

// One owner loads several records, so a case damages one of them while the others are absent, and
// all must come out as defaults.
static void FreshUser() {
    auto* u = data::DataGameUser::Instance();
    EXPECT_EQ(u->GetDataGameUser().dayTime, 0);
    EXPECT_EQ(u->GetDataGameUser().finishDailyTime, 14);
    EXPECT_EQ(u->GetDataDailyGiftSave().oneDayAdTimes, 0);
    EXPECT_EQ(u->GetDataFBShareSave().shareTime, 14);
    EXPECT_TRUE(u->GetDataGamePlayingSave().isDrawOneCard);
}

// Not every text is broken JSON: 1e300 parses as a number but fits no integer, 99999999999 is
// above the 32-bit limit of 2147483647, and the 200 nested arrays are well formed.
INSTANTIATE_TEST_SUITE_P(
    PlayerData, MalformedRecord,
    testing::Values(
        MalformedCase{"SettingsNotJson", "DataSettingSave", "{\"sound\":fal",
                      "DataSetting: unreadable record", FreshSettings},
        MalformedCase{"SettingsWrongType", "DataSettingSave", R"({"sound":false,"UnLockTheme":"all"})",
                      "DataSetting: unreadable record", FreshSettings},
        MalformedCase{"StatisticsNotAnObject", "DataStatistics", "[1,2,3]",
                      "InitData exception = ", FreshStatistics},
        MalformedCase{"StatisticsHugeNumber", "DataStatistics", R"({"playtimes":1e300})",
                      "InitData exception = ", FreshStatistics},
        MalformedCase{"StatisticsTooDeep", "DataStatistics", std::string(200, '[') + std::string(200, ']'),
                      "InitData exception = ", FreshStatistics},
        MalformedCase{"CalendarWrongDay", "DataGameDailySave",
                      R"({"monthList":[{"dayList":[{"day":"one"}]}]})", "DataGameDaily: unreadable record",
                      FreshCalendar},
        MalformedCase{"CalendarWithoutMonths", "DataGameDailySave", R"({"monthList":[],"selectDay":3})",
                      "DataGameDaily: unreadable record", FreshCalendar},
        MalformedCase{"UserTruncated", "DataGameUserSave", R"({"dayTime":3,)",
                      "DataGameUser: unreadable record", FreshUser},
        MalformedCase{"GiftOverflow", "DataDailyGiftSave", R"({"oneDayAdTimes":99999999999})",
                      "DataGameUser: unreadable record", FreshUser},
        MalformedCase{"PlayingWrongFlips", "DataGamePlayingSave", R"({"savedCardFlip":[[1,0]]})",
                      "DataGameUser: unreadable record", FreshUser}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// The log line of a record set aside names the field and quotes what was stored there, cut short.
TEST(MalformedRecordLog, NamesTheFieldAndQuotesItsValue) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Well over the quoting limit: the error keeps the opening quote and 79 letters, 80 characters
    // in all, then adds "..." with no closing quote.
    const std::string longValue(500, 'x');
    const Case cases[] = {
        {R"({"playtimes":3,"Allplaytimes":"many"})", R"(malformed field Allplaytimes: "many")"},
        {R"({"Mode1winratio":"NaN"})", R"(malformed field Mode1winratio: "NaN")"},
        {R"({"playtimes":1e300})", "malformed field playtimes: 1e+300"},
        {R"({"isRated":"да"})", R"(malformed field isRated: "\u0434\u0430")"},
        {R"({"Allplaytimes":")" + longValue + R"("})",
         "malformed field Allplaytimes: \"" + std::string(79, 'x') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        data::DataStatisticsSave save;
        std::string error;
        EXPECT_FALSE(data::record_json::ParseRecord(c.text, save, error));
        EXPECT_EQ(error, c.error);
    }
}
