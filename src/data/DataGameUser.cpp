/*
 * Keeps four records in memory and writes the one concerned back to the store after a change.
 * Awake fills them with defaults and then reads the stored text over those, so a first start and
 * an unreadable record both end in usable values. The new-day check compares the stored day and
 * month with today's date; when they differ, the routine marks today first and then drives the
 * calendar, the statistics and the gift counter. Without a store, changes stay in memory only.
 */
#include "data/DataGameUser.h"

#include <algorithm>

#include "analytics/SolitaireAnalyics.h"
#include "data/DataGameDaily.h"
#include "data/DataStatistics.h"
#include "data/RecordJson.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "store/GameSaveData.h"

namespace data {
namespace {

// Reads the record under `key` over `record`; a missing or unreadable one keeps `record` as given.
template <class T>
void LoadOrKeep(const char* key, T& record) {
    auto* store = GameSaveData::Instance();  // none while the app shuts down
    const std::string text = store ? store->GetData(key) : std::string();
    if (text.empty()) return;
    // Parsing works on a copy, so a record that fails halfway cannot leave the caller's values
    // partly overwritten.
    T stored = record;
    std::string error;
    if (record_json::ParseRecord(text, stored, error)) {
        record = std::move(stored);
        return;
    }
    engine::Log::Warning(std::string("DataGameUser: unreadable record ") + key + " (" + error +
                         "), defaults used");
}

void Plus(int& value) {
    // Stops at INT_MAX, since overflowing a signed int is undefined behaviour.
    if (value < INT_MAX) ++value;
}

}  // namespace

engine::DateTime DataGameUser::Today() const {
    return app().localTime().Today();
}

void DataGameUser::Awake() {
    InitData();
}

void DataGameUser::InitData() {
    const engine::DateTime today = Today();
    // Yesterday's day number, so the new-day routine runs on the first start.
    DataGameUserSave user;
    // On the 1st this gives 0, which is no day of any month, so it still differs from today and
    // IsNewDay answers true.
    user.finishDailyTime = today.day - 1;
    user.finishDailyMonth = today.month;
    DataFBShareSave share;
    // The same trick lets CanShare answer true before anything was shared.
    share.shareTime = today.day - 1;
    dataGameUserSave = user;
    dataFBShareSave = share;
    dataGamePlayingSave = {};
    dataDailyGiftSave = {};
    // The defaults must already be in place here, because LoadOrKeep leaves its target alone when
    // there is nothing readable.
    LoadOrKeep(DataGameUserSaveName, dataGameUserSave);
    LoadOrKeep(DataFBShareSaveName, dataFBShareSave);
    LoadOrKeep(DataGamePlayingSaveName, dataGamePlayingSave);
    LoadOrKeep(DataDailyGiftSaveName, dataDailyGiftSave);
    // Writing all four back gives a first start its stored records and replaces an unreadable one
    // with the defaults.
    Save();
    SaveFB();
    SaveGamePlaying();
    SaveDailyGift();
}

void DataGameUser::Save() {
    if (auto* store = GameSaveData::Instance()) store->Save(DataGameUserSaveName, dataGameUserSave);
}

void DataGameUser::SaveFB() {
    if (auto* store = GameSaveData::Instance()) store->Save(DataFBShareSaveName, dataFBShareSave);
}

void DataGameUser::SaveGamePlaying() {
    if (auto* store = GameSaveData::Instance()) store->Save(DataGamePlayingSaveName, dataGamePlayingSave);
}

void DataGameUser::SaveDailyGift() {
    if (auto* store = GameSaveData::Instance()) store->Save(DataDailyGiftSaveName, dataDailyGiftSave);
}

void DataGameUser::SetDayTime() {
    const engine::DateTime today = Today();
    Plus(dataGameUserSave.dayTime);
    // From here on IsNewDay is false until the date changes.
    dataGameUserSave.finishDailyTime = today.day;
    dataGameUserSave.finishDailyMonth = today.month;
    Save();
}

void DataGameUser::SetWinTimesInOneDay() {
    Plus(dataGameUserSave.winTimesInOneDay);
    Save();
}

void DataGameUser::SetOneDayTimes() {
    Plus(dataDailyGiftSave.oneDayTimes);
    SaveDailyGift();
}

void DataGameUser::SetOneDayAdTimes() {
    Plus(dataDailyGiftSave.oneDayAdTimes);
    SaveDailyGift();
}

void DataGameUser::ResetOneDayTimes() {
    dataDailyGiftSave.oneDayTimes = 0;
    SaveDailyGift();
}

void DataGameUser::UpdateUmengData() {
    auto* statistics = DataStatistics::Instance();
    // Without a single game played nothing is reported, yet both counters below are still cleared.
    const bool played = statistics && statistics->PlayTimes() > 0;
    auto* analytics = pz::SolitaireAnalyics::Instance();
    if (analytics && played && dataDailyGiftSave.oneDayAdTimes > 0)
        analytics->WatchAdTimesInOneDay(std::to_string(dataDailyGiftSave.oneDayAdTimes));
    // Cleared only after the report above has read it, and also when no report went out, so one
    // day's count does not run into the next.
    dataDailyGiftSave.oneDayAdTimes = 0;
    SaveDailyGift();
    if (analytics && played && dataGameUserSave.winTimesInOneDay > 0)
        analytics->WinTimesInOneDay(std::to_string(dataGameUserSave.winTimesInOneDay));
    dataGameUserSave.winTimesInOneDay = 0;
    Save();
}

bool DataGameUser::IsNewDay() const {
    // Only day of month and month count: a start one year later on the same date is the same day.
    const engine::DateTime today = Today();
    // Either difference is enough: a stored 5 March against 5 April has the same day but another
    // month. A clock set back to another date counts as a new day too.
    return dataGameUserSave.finishDailyTime != today.day || dataGameUserSave.finishDailyMonth != today.month;
}

bool DataGameUser::RunNewDayRoutine(const std::function<void()>& onNewDay) {
    if (!IsNewDay()) return false;
    // Marking the day before the callback means that IsNewDay is already false inside it, and a
    // second call on the same day returns at once without counting again.
    SetDayTime();
    if (onNewDay) onNewDay();
    if (auto* daily = DataGameDaily::Instance()) {
        // Months are added first so that UnlockDay also reaches the days of a month that has just
        // begun.
        daily->CheckAndAddMonth();
        daily->UnlockDay();
    }
    if (auto* statistics = DataStatistics::Instance()) statistics->ResetDailyRecordScore();
    // Clears the gift counter only; the video and win counters wait for UpdateUmengData, which has
    // to report them first.
    ResetOneDayTimes();
    return true;
}

bool DataGameUser::CanShare() const {
    return Today().day != dataFBShareSave.shareTime;
}

void DataGameUser::SetUserShareTime() {
    dataFBShareSave.shareTime = Today().day;
    SaveFB();
}

void DataGameUser::ResetIsFirstTime() {
    dataGameUserSave.isFirstTime = true;
    Save();
}

void DataGameUser::SetIsFirstTime() {
    dataGameUserSave.isFirstTime = false;
    Save();
}

void DataGameUser::SaveEasyLevel(int level) {
    dataGameUserSave.EasyLevel.push_back(level);
    Save();
}

void DataGameUser::SetLoginThemeIndex() {
    Plus(dataGameUserSave.loginThemeIndex);
    Save();
}

void DataGameUser::SetLoginBeginThemeIndex(int index) {
    dataGameUserSave.loginThemeBeginIndex = index;
    Save();
}

void DataGameUser::SetSavedCardList(std::vector<std::vector<int>> piles, std::vector<std::vector<bool>> flips,
                                    std::vector<int> other, bool isDrawThree, Define::GameMode gameMode) {
    auto& playing = dataGamePlayingSave;
    playing.savedCardListUC = std::move(piles);
    playing.savedCardFlip = std::move(flips);
    playing.otherStatus = std::move(other);
    // The stored flag has the opposite sense of the parameter: true for draw three is kept as
    // false.
    playing.isDrawOneCard = !isDrawThree;
    playing.gameMode = gameMode;
    SaveGamePlaying();
}

void DataGameUser::ClearSavedCardList() {
    auto& playing = dataGamePlayingSave;
    // Only the three table lists are emptied; the draw setting, the game mode and the last-game
    // fields keep their values.
    playing.savedCardListUC.clear();
    playing.savedCardFlip.clear();
    playing.otherStatus.clear();
    SaveGamePlaying();
}

void DataGameUser::setDarwCard(bool isOne) {
    dataGamePlayingSave.isDrawOneCard = isOne;
    SaveGamePlaying();
}

void DataGameUser::SetLastGameIndex(int chapter, int level, int beginline) {
    dataGamePlayingSave.LastChapter = chapter;
    dataGamePlayingSave.LastLevel = level;
    dataGamePlayingSave.LastBeginLine = beginline;
    SaveGamePlaying();
}

void DataGameUser::SetLastGameIndex(std::vector<int> cardlist) {
    // Leaves the chapter, level and begin line as they are; the other overload in turn leaves this
    // list alone.
    dataGamePlayingSave.lastGameCardList = std::move(cardlist);
    SaveGamePlaying();
}

std::vector<bool> DataGameUser::GetFalseList(int count) {
    // A negative count is raised to 0 before the cast, since -1 as size_t would ask for an
    // enormous list.
    return std::vector<bool>(static_cast<std::size_t>(std::max(count, 0)), false);
}

}  // namespace data
