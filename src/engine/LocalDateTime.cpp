/*
 * Calendar times are turned into a count of seconds since 1970-01-01 and back, and the current
 * time is supplied in the same form. Arithmetic goes through that count: fields become seconds,
 * the offset is added and the sum is split into fields again, so carries over months and leap days
 * need no code of their own. Now reads the system's local clock until Fix is called, then adds the
 * app clock's progress to the fixed start.
 */
#include "engine/LocalDateTime.h"

#include <cstdio>
#include <ctime>

#include "engine/Clock.h"

namespace engine {
namespace {

// Howard Hinnant's days-from-civil algorithm: exact for every Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last in
    // the counted year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // 1970-01-01 gives year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 is 0.
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(std::int64_t(yoe) + era * 400 + (m <= 2));
}

// Rounds down where / rounds toward zero. FloorDiv(-1, 86400) is -1, which leaves a rest of 86399,
// so one second before the epoch is 1969-12-31T23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

bool DateTime::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

std::int64_t DateTime::DaysSinceEpoch() const {
    return DaysFromCivil(year, month, day);
}

int DateTime::DayOfWeek() const {
    const std::int64_t days = DaysSinceEpoch();  // 1970-01-01 was a Thursday
    // Before 1970 the remainder is negative, hence the + 7. Day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    return int(((days % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const {
    return int(DaysSinceEpoch() - DaysFromCivil(year, 1, 1)) + 1;
}

std::int64_t DateTime::SecondsSinceEpoch() const {
    return DaysSinceEpoch() * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSecondsSinceEpoch(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, 86400);
    const std::int64_t rest = seconds - days * 86400;
    DateTime dt;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = int(rest / 3600);
    dt.minute = int(rest / 60 % 60);
    dt.second = int(rest % 60);
    return dt;
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    return FromSecondsSinceEpoch(SecondsSinceEpoch() + seconds);
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    DateTime dt;
    char tail = 0;
    // The %c matches only if something follows the seconds; the count is then 7 and the text is
    // refused. Widths are upper limits, so single digits pass too.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &dt.year, &dt.month, &dt.day, &dt.hour,
                    &dt.minute, &dt.second, &tail) != 6)
        return std::nullopt;
    if (dt.year < 1900 || dt.year > 9999 || dt.month < 1 || dt.month > 12 || dt.day < 1 ||
        dt.day > DaysInMonth(dt.year, dt.month) || dt.hour > 23 || dt.minute > 59 || dt.second > 59 ||
        dt.hour < 0 || dt.minute < 0 || dt.second < 0)
        return std::nullopt;
    return dt;
}

std::string DateTime::ToIsoString() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buffer;
}

void LocalDateTime::Fix(const DateTime& start) {
    fixed_ = start;
    fixedAtAppTime_ = clock_.time();
}

DateTime LocalDateTime::Now() const {
    // The cast drops the fraction: 2.9 seconds after Fix this still reads start plus 2.
    if (fixed_) return fixed_->AddSeconds(std::int64_t(clock_.time() - fixedAtAppTime_));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace engine
