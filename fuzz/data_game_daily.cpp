// The daily-challenge calendar as the prefs store holds it, read by DataGameDaily at its creation,
// then grown and unlocked the way a new day does.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/DataGameDaily.h"
#include "engine/PrefsStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::App app(fuzz::HeadlessOptions());
    app.prefs().SetString(data::DataGameDaily::DataGameDailySaveName, std::string(fuzz::Text(data, size)));
    auto* daily = data::DataGameDaily::Instance();
    if (!daily) return 0;
    daily->CheckAndAddMonth();
    daily->UnlockDay();
    const auto today = app.localTime().Today();
    (void)daily->GetAllMonthFinishDaysCount();
    const int months = static_cast<int>(daily->GetDataGameDailySave().monthList.size());
    for (int i = -1; i <= months; ++i) (void)daily->GetLastUnfinishedDayInMonth(i);
    for (int day : {0, 1, today.day, 31, 32}) {
        daily->SetDaySelect(today.year, today.month, day);
        (void)daily->GetOneDaySave(today.year, today.month, day);
    }
    daily->FinishOneDailyChallenge(today.year, today.month, today.day, data::Define::DayState::isFinish, 1,
                                   900);
    daily->SetOneMonthReward(today.year, today.month, today.day);
    return 0;
}
