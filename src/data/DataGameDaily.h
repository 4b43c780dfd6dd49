#pragma once
// The daily-challenge calendar: starts with the month of the first start and the two before it,
// grows by whole months, never shrinks. Days up to today are playable, later ones stay locked.

#include "data/DataGameDailySave.h"
#include "platform/core/Singleton.h"

namespace data {

class DataGameDaily : public pz::Singleton<DataGameDaily> {
  public:
    static constexpr const char* DataGameDailySaveName = "DataGameDailySave";

    DataGameDailySave dataGameDailySave;

    [[nodiscard]] DataGameDailySave& GetDataGameDailySave() { return dataGameDailySave; }
    // None (and an error line) when the month is not in the calendar.
    [[nodiscard]] DataMonthState* GetOneMonthSave(int year, int month);
    [[nodiscard]] DataDayState* GetOneDaySave(int year, int month, int day);
    [[nodiscard]] static int GetOneMonthFinishDaysCount(const DataMonthState& monthstate);
    [[nodiscard]] int GetAllMonthFinishDaysCount() const;
    // The last playable day of the month at `monthindex`, else its finished-day count.
    [[nodiscard]] int GetLastUnfinishedDayInMonth(int monthindex) const;

    void SetDaySelect(int year, int month, int day);
    void FinishOneDailyChallenge(int year, int month, int day, Define::DayState daystate, int metalstate,
                                 int score);
    void SetOneMonthReward(int year, int month, int day);
    // The new-day routine runs CheckAndAddMonth, then UnlockDay.
    void UnlockDay();
    void CheckAndAddMonth();

    // The calendar of a first start on `today`.
    [[nodiscard]] static DataGameDailySave CreateFirstStartSave(const engine::DateTime& today);

  protected:
    void Awake() override;

  private:
    void Init();
    void Write();
    [[nodiscard]] DataMonthState* FindMonth(int year, int month);
};

}  // namespace data
