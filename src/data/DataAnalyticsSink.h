#pragma once
// The analytics events the player data reports. Analytics sits above the player data, so it
// implements this and installs itself per app; until then the calls only leave a debug line.

#include <memory>
#include <string>
#include <string_view>

namespace data {

class DataAnalyticsSink {
  public:
    virtual ~DataAnalyticsSink() = default;

    // The 1st, 2nd and 3rd game the statistics record: "win", "lose" or "jump to daily".
    virtual void AfterFirstGame(const std::string& value) { NotInstalled("AfterFirstGame", value); }
    virtual void AfterSecondGame(const std::string& value) { NotInstalled("AfterSecondGame", value); }
    virtual void AfterThirdGame(const std::string& value) { NotInstalled("AfterThirdGame", value); }
    // Yesterday's counts, reported when the per-day counters roll over; the count as text.
    virtual void WinTimesInOneDay(const std::string& value) { NotInstalled("WinTimesInOneDay", value); }
    virtual void WatchAdTimesInOneDay(const std::string& value) {
        NotInstalled("WatchAdTimesInOneDay", value);
    }

    // The sink of the current app: the installed one, else one that only logs.
    static DataAnalyticsSink& Current();
    // Installs `sink` for the current app (null puts the logging one back).
    static void Install(std::shared_ptr<DataAnalyticsSink> sink);

  private:
    static void NotInstalled(std::string_view event, const std::string& value);
};

}  // namespace data
