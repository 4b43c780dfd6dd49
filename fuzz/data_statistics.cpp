// The statistics record as the prefs store holds it, read by DataStatistics at its creation, then
// counted on as games are played.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/DataStatistics.h"
#include "engine/PrefsStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::App app(fuzz::HeadlessOptions());
    app.prefs().SetString(data::DataStatistics::keyData, std::string(fuzz::Text(data, size)));
    auto* statistics = data::DataStatistics::Instance();
    if (!statistics) return 0;
    for (bool draw3 : {false, true}) {
        statistics->StartBattle(draw3 ? 2 : 1);
        statistics->WinBattle(draw3, 1200, 90, 300);
        statistics->StartBattle(draw3 ? 2 : 1);
        statistics->LoseBattle(draw3);
    }
    statistics->PlayDailyBattle();
    (void)statistics->SetRecord(5000);
    (void)statistics->SetDailyRecord(5000);
    statistics->SetUndo();
    statistics->SetHint();
    statistics->SetReplay();
    statistics->SetCoin(statistics->CoinNum() + 1);
    return 0;
}
