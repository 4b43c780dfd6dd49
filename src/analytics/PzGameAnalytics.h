#pragma once
// Progress milestones: the first game, the game-complete counts and the days since the first game.
// Each milestone is sent once per install.

#include <cstdint>
#include <string>

namespace pz {

class PzGameAnalytics {
  public:
    static constexpr const char* PrefsKey_LastGameComplete = "LastGameComplete";
    static constexpr const char* PrefsKey_FirstGameLogin = "FirstGameLogin";

    std::int64_t firstGameLogin = 0;  // Unix time of the first game
    int lastGameComplete = 0;
    bool firstGameStart = false;

    void Init();
    // The first game's start: true when this call sent it.
    bool LogFirstGameStart();
    // One more finished game; answers the count (unchanged before any first game).
    int LogEventGameComplete();
    void LogEventDayLogin();
    [[nodiscard]] int GetLastGameComplete() const { return lastGameComplete; }

    [[nodiscard]] static std::string MainLevelGroupKey(int levelId);
    [[nodiscard]] static std::string DailyLevelGroupKey(int levelId);
    // `format` takes the group, `LevelIndexKey`'s the id (fmt formats: "MainLevel_{:02}").
    [[nodiscard]] static std::string LevelGroupKey(int levelId, const std::string& format);
    [[nodiscard]] static std::string LevelIndexKey(int levelId, const std::string& format = "L{:05}");
    // 1 up to 500, then levelId / 500 + 1.
    [[nodiscard]] static int LevelGroup(int levelId);

  private:
    // Sends `name` unless its own preference flag says it was sent before.
    static bool SendOnce(const char* name);
    static bool SendOnce(const char* name, float value);
};

}  // namespace pz
