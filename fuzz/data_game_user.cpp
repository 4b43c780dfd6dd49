// The four player-progress records as the prefs store holds them (one a line: user, share, game in
// progress, daily gift), read by DataGameUser at its creation, then a new day and a saved deal.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/DataGameUser.h"
#include "engine/PrefsStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using data::DataGameUser;
    static constexpr const char* kKeys[] = {
        DataGameUser::DataGameUserSaveName, DataGameUser::DataFBShareSaveName,
        DataGameUser::DataGamePlayingSaveName, DataGameUser::DataDailyGiftSaveName};
    engine::App app(fuzz::HeadlessOptions());
    const auto records = fuzz::Fields(fuzz::Text(data, size), '\n', std::size(kKeys));
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!records[i].empty()) app.prefs().SetString(kKeys[i], records[i]);
    auto* user = DataGameUser::Instance();
    if (!user) return 0;
    (void)user->IsNewDay();
    (void)user->RunNewDayRoutine();
    (void)user->CanShare();
    user->SetWinTimesInOneDay();
    user->SetOneDayAdTimes();
    user->UpdateUmengData();
    user->SetLoginThemeIndex();
    user->SetLastGameIndex(1, 2, 3);
    user->ClearSavedCardList();
    return 0;
}
