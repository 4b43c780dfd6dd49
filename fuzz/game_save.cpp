// The saved game as the prefs store holds it, one key a line in this order: stacks, card states,
// random cards, records, time, date, win, score, step, type, level code. A line that reads as an
// integer is stored as one (as --pref does), anything else as a string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/PrefsStore.h"
#include "flow/GameSaveData.h"
#include "store/PrefsKey.h"

namespace {

void Store(engine::PrefsStore& prefs, const std::string& key, const std::string& value) {
    char* tail = nullptr;
    const long long n = std::strtoll(value.c_str(), &tail, 10);
    if (!value.empty() && tail && *tail == '\0' && n >= INT32_MIN && n <= INT32_MAX)
        prefs.SetInt(key, static_cast<int>(n));
    else
        prefs.SetString(key, value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using data::PrefsKey;
    static const char* const kKeys[] = {
        PrefsKey::GameData_Stacks,  PrefsKey::GameData_CardState, PrefsKey::GameData_RandomCards,
        PrefsKey::GameData_Records, PrefsKey::GameData_Time,      PrefsKey::GameData_Date,
        PrefsKey::GameData_Win,     PrefsKey::GameData_Score,     PrefsKey::GameData_Step,
        PrefsKey::GameData_Type,    PrefsKey::GameData_LevelCode};
    engine::App app(fuzz::HeadlessOptions());
    const auto lines = fuzz::Fields(fuzz::Text(data, size), '\n', std::size(kKeys));
    for (std::size_t i = 0; i < lines.size(); ++i) Store(app.prefs(), kKeys[i], lines[i]);

    const auto save = flow::GameSaveData::Load();
    if (!save) return 0;
    // A save that was read must write back and read again unchanged.
    save->Save();
    const auto again = flow::GameSaveData::Load();
    if (!again || again->stacks != save->stacks || again->cardState != save->cardState ||
        again->randomCards != save->randomCards || again->records != save->records ||
        again->score != save->score || again->step != save->step || again->time != save->time)
        __builtin_trap();
    return 0;
}
