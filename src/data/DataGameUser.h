#pragma once
// The player's per-day bookkeeping: which calendar day was last seen (drives the new-day routine),
// today's gift and video counters, today's wins for analytics, and a few older progress records.
// Four records, each written when it changes.

#include <functional>
#include <vector>

#include "data/DataDailyGiftSave.h"
#include "data/DataFBShareSave.h"
#include "data/DataGamePlayingSave.h"
#include "data/DataGameUserSave.h"
#include "platform/core/Singleton.h"

namespace data {

class DataGameUser : public pz::Singleton<DataGameUser> {
  public:
    static constexpr const char* DataGameUserSaveName = "DataGameUserSave";
    static constexpr const char* DataFBShareSaveName = "DataFBShareSave";
    static constexpr const char* DataGamePlayingSaveName = "DataGamePlayingSave";
    static constexpr const char* DataDailyGiftSaveName = "DataDailyGiftSave";

    DataGameUserSave dataGameUserSave;
    DataFBShareSave dataFBShareSave;
    DataGamePlayingSave dataGamePlayingSave;
    DataDailyGiftSave dataDailyGiftSave;

    void Save();
    void SaveFB();
    void SaveGamePlaying();
    void SaveDailyGift();

    [[nodiscard]] DataGameUserSave& GetDataGameUser() { return dataGameUserSave; }
    [[nodiscard]] DataFBShareSave& GetDataFBShareSave() { return dataFBShareSave; }
    [[nodiscard]] DataGamePlayingSave& GetDataGamePlayingSave() { return dataGamePlayingSave; }
    [[nodiscard]] DataDailyGiftSave& GetDataDailyGiftSave() { return dataDailyGiftSave; }

    void SetDayTime();
    void SetWinTimesInOneDay();
    void SetOneDayTimes();
    void SetOneDayAdTimes();
    void ResetOneDayTimes();
    // Reports yesterday's video and win counts (once games were played) and clears both.
    void UpdateUmengData();

    // The new-day routine the screen router runs at start: on a new calendar day (by day of month
    // and month) it counts the day, calls `onNewDay` (the router marks the day and prepares the
    // daily-gift dialog), grows and unlocks the calendar and resets the per-day values.
    // True when it was a new day.
    bool RunNewDayRoutine(const std::function<void()>& onNewDay = {});
    [[nodiscard]] bool IsNewDay() const;

    [[nodiscard]] bool CanShare() const;
    void SetUserShareTime();

    void ResetIsFirstTime();
    void SetIsFirstTime();
    void SaveEasyLevel(int level);
    void SetLoginThemeIndex();
    void SetLoginBeginThemeIndex(int index);
    void SetSavedCardList(std::vector<std::vector<int>> piles, std::vector<std::vector<bool>> flips,
                          std::vector<int> other, bool isDrawThree, Define::GameMode gameMode);
    void ClearSavedCardList();
    void setDarwCard(bool isOne);
    void SetLastGameIndex(int chapter, int level, int beginline);
    void SetLastGameIndex(std::vector<int> cardlist);
    [[nodiscard]] static std::vector<bool> GetFalseList(int count);

  protected:
    void Awake() override;

  private:
    void InitData();
    [[nodiscard]] engine::DateTime Today() const;
};

}  // namespace data
