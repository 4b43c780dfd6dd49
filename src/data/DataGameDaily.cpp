/*
 * Keeps the daily-challenge calendar: loads it from the save store, or builds a new one, then
 * unlocks days as time passes and records results. The month list runs from oldest to newest, and
 * the code that unlocks days or adds months relies on the last entry being the newest. Changes
 * made by the methods here are written back to the store at once, as a whole record.
 */
#include "data/DataGameDaily.h"

#include <algorithm>

#include "data/RecordJson.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "store/GameSaveData.h"

namespace data {
namespace {

// The month `k` months before the given one.
void MonthsBefore(int year, int month, int k, int& outYear, int& outMonth) {
    // Counting months from zero makes year borders plain arithmetic: two months before January
    // 2024 is 24288 - 2 = 24286, which gives year 2023, remainder 10, so November.
    const int index = year * 12 + (month - 1) - k;
    outYear = index / 12;
    outMonth = index % 12 + 1;
}

// Unlocks the locked days 1..lastDay (the whole month for lastDay beyond its end).
void UnlockDaysUpTo(DataMonthState& month, int lastDay) {
    // A negative day counts as 0, and 31 in a month of 30 entries stops at 30.
    const auto count =
        std::min<std::size_t>(month.dayList.size(), static_cast<std::size_t>(std::max(lastDay, 0)));
    for (std::size_t i = 0; i < count; ++i)
        if (month.dayList[i].dayState == Define::DayState::isLock) month.dayList[i].Unlock();
}

void UnlockAllDays(DataMonthState& month) {
    UnlockDaysUpTo(month, static_cast<int>(month.dayList.size()));
}

void LogWrongMonth(int year, int month) {
    engine::Log::Error("Error in SetDayState, wrong monthid " +
                       std::to_string(DataMonthState::MonthId(year, month)));
}

}  // namespace

DataGameDailySave DataGameDaily::CreateFirstStartSave(const engine::DateTime& today) {
    DataGameDailySave save;
    // Builds three months, oldest first. On 15 March that is all of January and February unlocked,
    // and March up to the 15th.
    for (int k = 2; k >= 0; --k) {
        int year = 0, month = 0;
        MonthsBefore(today.year, today.month, k, year, month);
        DataMonthState state = DataMonthState::Create(year, month);
        if (k > 0)
            UnlockAllDays(state);
        else
            UnlockDaysUpTo(state, today.day);
        save.monthList.push_back(std::move(state));
    }
    return save;
}

void DataGameDaily::Awake() {
    Init();
}

void DataGameDaily::Init() {
    auto* store = GameSaveData::Instance();  // none while the app shuts down
    const std::string text = store ? store->GetData(DataGameDailySaveName) : std::string();
    std::string error;
    if (!text.empty()) {
        // Parsing goes into a separate object, so a failed read leaves no half-filled calendar
        // behind.
        DataGameDailySave stored;
        if (record_json::ParseRecord(text, stored, error) && !stored.monthList.empty()) {
            dataGameDailySave = std::move(stored);
            return;
        }
        // Without a month the calendar cannot grow; starting over is the only way to a usable one.
        if (error.empty()) error = "no month";
        engine::Log::Warning("DataGameDaily: unreadable record (" + error + "), calendar started over");
    }
    // Reached on a first start as well as after an unreadable record; the new calendar is saved
    // right away.
    dataGameDailySave = CreateFirstStartSave(app().localTime().Today());
    Write();
}

// The pointer leads into the list itself, so edits through it change the record but reach the
// store only with the next Write. A missing month is not logged here, unlike in GetOneMonthSave.
DataMonthState* DataGameDaily::FindMonth(int year, int month) {
    const int id = DataMonthState::MonthId(year, month);
    for (auto& state : dataGameDailySave.monthList)
        if (state.monthId == id) return &state;
    return nullptr;
}

DataMonthState* DataGameDaily::GetOneMonthSave(int year, int month) {
    DataMonthState* state = FindMonth(year, month);
    if (!state) LogWrongMonth(year, month);
    return state;
}

DataDayState* DataGameDaily::GetOneDaySave(int year, int month, int day) {
    DataMonthState* state = GetOneMonthSave(year, month);
    if (!state || day < 1 || static_cast<std::size_t>(day) > state->dayList.size()) return nullptr;
    // Days count from 1 and the list from 0, so day 1 is entry 0.
    return &state->dayList[static_cast<std::size_t>(day - 1)];
}

int DataGameDaily::GetOneMonthFinishDaysCount(const DataMonthState& monthstate) {
    return static_cast<int>(
        std::count_if(monthstate.dayList.begin(), monthstate.dayList.end(),
                      [](const auto& d) { return d.dayState == Define::DayState::isFinish; }));
}

int DataGameDaily::GetAllMonthFinishDaysCount() const {
    int total = 0;
    for (const auto& month : dataGameDailySave.monthList) total += GetOneMonthFinishDaysCount(month);
    return total;
}

int DataGameDaily::GetLastUnfinishedDayInMonth(int monthindex) const {
    const auto& months = dataGameDailySave.monthList;
    if (monthindex < 0 || static_cast<std::size_t>(monthindex) >= months.size()) return 0;
    const DataMonthState& month = months[static_cast<std::size_t>(monthindex)];
    // Searches from the end for the latest day that is open but not finished. If there is none,
    // the number of finished days stands in: a month with 30 finished days gives 30. An index
    // outside the list gives 0.
    for (auto it = month.dayList.rbegin(); it != month.dayList.rend(); ++it)
        if (it->dayState == Define::DayState::unLock) return it->day;
    return GetOneMonthFinishDaysCount(month);
}

void DataGameDaily::SetDaySelect(int year, int month, int day) {
    dataGameDailySave.selectYear = year;
    dataGameDailySave.selectMonth = month;
    dataGameDailySave.selectDay = day;
    Write();
}

void DataGameDaily::FinishOneDailyChallenge(int year, int month, int day, Define::DayState daystate,
                                            int metalstate, int score) {
    // An unknown month is logged and a day outside it is ignored; the record is written either
    // way.
    DataMonthState* state = GetOneMonthSave(year, month);
    if (state && day >= 1 && static_cast<std::size_t>(day) <= state->dayList.size())
        state->dayList[static_cast<std::size_t>(day - 1)].SetDayState(daystate, metalstate, score);
    Write();
}

void DataGameDaily::SetOneMonthReward(int year, int month, int /*day*/) {
    // The reward belongs to the whole month, so the day plays no part.
    if (DataMonthState* state = GetOneMonthSave(year, month)) state->hasGetReward = true;
    Write();
}

void DataGameDaily::UnlockDay() {
    if (dataGameDailySave.monthList.empty()) return;
    // Takes the last month to be the current one, so after a change of month CheckAndAddMonth has
    // to run first.
    UnlockDaysUpTo(dataGameDailySave.monthList.back(), app().localTime().Today().day);
    Write();
}

void DataGameDaily::CheckAndAddMonth() {
    auto& months = dataGameDailySave.monthList;
    const engine::DateTime today = app().localTime().Today();
    const int currentId = DataMonthState::MonthId(today.year, today.month);
    // A clock set back to an earlier month adds nothing.
    if (!months.empty() && months.back().monthId < currentId) {
        // The last month lies in the past now.
        UnlockAllDays(months.back());
        // The difference between ids is used as a number of months, so MonthId must rise by
        // exactly one from each month to the next, also across a new year. With March last and
        // today 5 June, k runs 2, 1, 0: April and May open fully, June up to the 5th. The start
        // value is computed once, before the list grows.
        for (int k = currentId - months.back().monthId - 1; k >= 0; --k) {
            int year = 0, month = 0;
            MonthsBefore(today.year, today.month, k, year, month);
            engine::Log::Info("CheckAndAddMonth add tempyear:" + std::to_string(year) +
                              ",tempmonth:" + std::to_string(month));
            DataMonthState state = DataMonthState::Create(year, month);
            if (k > 0)
                UnlockAllDays(state);
            else
                UnlockDaysUpTo(state, today.day);
            months.push_back(std::move(state));
        }
    }
    Write();
}

void DataGameDaily::Write() {
    // Without a store the change stays in memory only.
    if (auto* store = GameSaveData::Instance()) store->Save(DataGameDailySaveName, dataGameDailySave);
}

}  // namespace data
