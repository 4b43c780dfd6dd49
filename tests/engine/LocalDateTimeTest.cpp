/*
 * Checks calendar arithmetic on plain date-times, then the app's local clock built on them. The
 * second test fixes the starting moment through the app options, so its results do not depend on
 * the machine's date.
 */
#include "engine/LocalDateTime.h"

#include <gtest/gtest.h>

#include "engine/App.h"

using namespace engine;

TEST(DateTime, CalendarFacts) {
    struct Case {
        const char* text;
        // Weekdays count from 0 for Sunday, while days of the year count from 1: 29 February is 31
        // + 29 = 60.
        int dayOfWeek, dayOfYear, daysInMonth;
    } cases[] = {
        {"2027-01-15T10:00:00", 5, 15, 31},  // a Friday
        {"2028-02-29T00:00:00", 2, 60, 29},  // leap day, a Tuesday
        {"2026-02-01T00:00:00", 0, 32, 28},  // 28-day month starting on Sunday
        {"2026-12-31T23:59:59", 4, 365, 31},
    };
    for (const auto& c : cases) {
        auto dt = DateTime::Parse(c.text);
        ASSERT_TRUE(dt) << c.text;
        EXPECT_EQ(dt->DayOfWeek(), c.dayOfWeek) << c.text;
        EXPECT_EQ(dt->DayOfYear(), c.dayOfYear) << c.text;
        EXPECT_EQ(DateTime::DaysInMonth(dt->year, dt->month), c.daysInMonth) << c.text;
        EXPECT_EQ(dt->ToIsoString(), c.text);
    }
    // A day the month lacks, a date without a time and a zone suffix are each refused.
    EXPECT_FALSE(DateTime::Parse("2027-02-29T00:00:00"));
    EXPECT_FALSE(DateTime::Parse("2027-01-15"));
    EXPECT_FALSE(DateTime::Parse("2027-01-15T10:00:00Z"));
    EXPECT_EQ(DateTime::Parse("2026-12-31T23:59:59")->AddSeconds(1).ToIsoString(), "2027-01-01T00:00:00");
}

TEST(LocalDateTime, FixedNowAdvancesWithTheAppClock) {
    AppOptions options;
    options.now = DateTime::Parse("2026-12-31T23:59:58");
    App app(options);
    EXPECT_EQ(app.localTime().Now().ToIsoString(), "2026-12-31T23:59:58");
    app.Advance(2.0);
    EXPECT_EQ(app.localTime().Now().ToIsoString(), "2027-01-01T00:00:00");
    EXPECT_EQ(app.localTime().Today().ToIsoString(), "2027-01-01T00:00:00");
}
