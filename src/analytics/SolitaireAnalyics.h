#pragma once
// The game's own analytics events: levels with their group keys, the first three games, the theme
// and draw-mode choices, the daily counters and the magic wand's video. Everything goes through the
// fan-out (AnalyticsManager); the milestones through PzGameAnalytics.

#include <memory>
#include <optional>
#include <string>

#include "analytics/PzGameAnalytics.h"
#include "platform/core/Messenger.h"
#include "platform/core/Singleton.h"

namespace pz {

class SolitaireAnalyics : public Singleton<SolitaireAnalyics> {
  public:
    enum class LevelState { Undefine = 0, Start = 1, Fail = 2, Finish = 3 };

    static constexpr const char* Event_IsFirstPlayer = "IsFirstPlayer";
    static constexpr const char* Event_Setting_Orientation = "Setting_Orientation";
    static constexpr const char* Event_Level_Start = "Level_Start";
    static constexpr const char* Event_Level_Complete = "Level_Complete";
    static constexpr const char* Event_Level_Replay = "Level_Replay";
    static constexpr const char* LVUnfinish = "LVUnfinish:{0}:{1}";
    static constexpr const char* LVUnfinishLevel = "LVUnfinishLevel";
    static constexpr const char* RSSinkGame = "SinkGame";

    bool isFirstPlayer = true;
    LevelState levelState = LevelState::Undefine;
    int difficulty = 0;
    int levelCode = 0;
    int gameType = 0;  // the game mode: normal 0, daily 1
    std::unique_ptr<PzGameAnalytics> pzGameAnalytics;

    // At start-up. The analytics sit below the player data, so the caller hands in the statistics'
    // play count and the settings' draw count.
    void Init(int playTimes, int currentDifficulty);

    void LevelStart(int difficulty, int lvCode, int gameType);
    void LevelReplay(int difficulty, int lvCode, int gameType);
    void LevelComplete(int difficulty, int lvCode, int gameType, int score);

    // The 1st, 2nd and 3rd game ended: "win", "lose" or "jump to daily".
    void FirstGame(const std::string& value);
    void SecondGame(const std::string& value);
    void ThirdGame(const std::string& value);
    // The statistics recorded the 1st, 2nd or 3rd game played.
    // `value` as the game numbered by the play count before it (0 the first, 1, 2); later games are
    // not reported.
    void GameNumber(int playtimes, const std::string& value);
    void AfterFirstGame(const std::string& value);
    void AfterSecondGame(const std::string& value);
    void AfterThirdGame(const std::string& value);
    void FirstOpen(const std::string& value);
    void BeforeFirstGame(const std::string& value);
    void BeforeSecondGame(const std::string& value);
    void BeforeThirdGame(const std::string& value);

    // "1card" or "3card", at every game start.
    void DrawCard(const std::string& value);
    void UseTheme(const std::string& value);
    void UseCardFront(const std::string& value);
    void UseCardBack(const std::string& value);
    void UseBg(const std::string& value);
    void WinTimesInOneDay(const std::string& value);
    void WatchAdTimesInOneDay(const std::string& value);
    // A step of the magic wand's rewarded video: "Watch" or "Finished".
    void RVMagicWand(const std::string& action);
    void UseMagicWand();
    void LogMagicWandOpen(bool open);

    // The day-login milestone, once the fan-out is ready.
    void OnResume();

    // "Main_{difficulty}_{group:D2}", or "Daily_..." for daily games.
    [[nodiscard]] static std::string GetLevelGroupKey(int difficulty, int lvCode, int gameType);
    [[nodiscard]] static std::string GetLevelIndexKey(int lvCode);
    [[nodiscard]] static std::string GetLevelEventKey(int difficulty, int lvCode, int gameType);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    static void SendString(const char* name, const std::string& value);

    MessengerListenerId initListener_;
};

}  // namespace pz
