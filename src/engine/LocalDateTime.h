#pragma once
// The local date and time as the game sees it. Normally the system's local clock; a test or the
// harness's --now fixes the start, after which it advances with the app's own clock.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Clock;

struct DateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;

    [[nodiscard]] int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
    [[nodiscard]] int DayOfYear() const;  // 1 for 1 January
    [[nodiscard]] static int DaysInMonth(int year, int month);
    [[nodiscard]] static bool IsLeapYear(int year);
    // Days since 1970-01-01 of the date part.
    [[nodiscard]] std::int64_t DaysSinceEpoch() const;
    [[nodiscard]] std::int64_t SecondsSinceEpoch() const;  // as if the local time were UTC
    [[nodiscard]] static DateTime FromSecondsSinceEpoch(std::int64_t seconds);
    [[nodiscard]] DateTime AddSeconds(std::int64_t seconds) const;
    [[nodiscard]] DateTime AddDays(int days) const { return AddSeconds(std::int64_t(days) * 86400); }
    [[nodiscard]] DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    // "YYYY-MM-DDTHH:MM:SS" (the harness's --now form); none when malformed or out of range.
    [[nodiscard]] static std::optional<DateTime> Parse(const std::string& text);
    [[nodiscard]] std::string ToIsoString() const;
    auto operator<=>(const DateTime&) const = default;
};

class LocalDateTime {
  public:
    explicit LocalDateTime(const Clock& clock) : clock_(clock) {}

    // Fixes "now" to `start` at the current app time; from then on it advances with the app clock.
    void Fix(const DateTime& start);
    [[nodiscard]] bool IsFixed() const { return fixed_.has_value(); }
    [[nodiscard]] DateTime Now() const;
    [[nodiscard]] DateTime Today() const { return Now().Date(); }

  private:
    const Clock& clock_;
    std::optional<DateTime> fixed_;
    double fixedAtAppTime_ = 0;
};

}  // namespace engine
