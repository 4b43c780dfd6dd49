#pragma once
// The game events the screens report. Analytics sits above the screens, so it implements this and
// installs itself per app; until then the calls only leave a debug line.

#include <memory>
#include <string>

namespace screens {

class ScreenAnalytics {
  public:
    virtual ~ScreenAnalytics() = default;

    // The 1st, 2nd and 3rd game ended: "win", "lose" or "jump to daily".
    virtual void FirstGame(const std::string& value);
    virtual void SecondGame(const std::string& value);
    virtual void ThirdGame(const std::string& value);

    // Reports `value` as the game numbered by the play count before it (0, 1 or 2); later games are
    // not reported.
    void GameNumber(int playtimes, const std::string& value);

    static ScreenAnalytics& Current();
    static void Install(std::shared_ptr<ScreenAnalytics> analytics);
};

}  // namespace screens
