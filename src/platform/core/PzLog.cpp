/*
 * Filters log lines by a bit mask, stamps them with the local time and hands them to the engine's
 * log. The public level methods all go through Write, which asks IsAllow, builds the text with
 * FormatLine and picks the engine call for the level. Mask and clock come from the current app
 * when there is one, and otherwise from a process-wide mask and the system clock.
 */
#include "platform/core/PzLog.h"

#include "engine/App.h"
#include "engine/Log.h"

#include <chrono>
#include <ctime>

namespace pz {
namespace {

// The mask belongs to the app, so one test's SetLogType does not leak into the next app.
struct PzLogState {
    int flag = PzLog::DefaultFlag;
};

PzLogState& State() {
    // Serves calls made with no app; a mask set then stays here and is not carried into an app
    // created later.
    static PzLogState withoutApp;
    engine::App* app = engine::App::Current();
    return app ? app->Service<PzLogState>() : withoutApp;
}

engine::DateTime LocalNow() {
    if (engine::App* app = engine::App::Current()) return app->localTime().Now();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Write(int level, std::string_view tag, std::string_view text) {
    // Checked before formatting, so a masked line costs no clock read or string.
    if (!PzLog::IsAllow(level)) return;
    const std::string line = PzLog::FormatLine(tag, text);
    switch (level) {
        case PzLog::Enable_Debug:
            engine::Log::Debug(line);
            break;
        case PzLog::Enable_Info:
            engine::Log::Info(line);
            break;
        case PzLog::Enable_Warning:
            engine::Log::Warning(line);
            break;
        default:
            engine::Log::Error(line);
            break;
    }
}

}  // namespace

int PzLog::flag() {
    return State().flag;
}

bool PzLog::IsAllow(int level) {
    // With mask 5 (debug and warning), level 4 gives 5 & 4 = 4 and passes, while level 2 gives 0
    // and is dropped. Level 0 passes under any mask.
    return (State().flag & level) == level;
}

void PzLog::SetLogType(int mask) {
    State().flag = mask;
    engine::Log::SetEnabled(mask != Enable_None);
    const std::pair<int, const char*> levels[] = {{Enable_Debug, "Enable_Debug"},
                                                  {Enable_Info, "Enable_Info"},
                                                  {Enable_Warning, "Enable_Warning"},
                                                  {Enable_Error, "Enable_Error"}};
    // Written whatever the mask says, so the new state is always on record.
    for (const auto& [level, name] : levels)
        engine::Log::Info(
            FormatLine(DefaultTag, fmt::format("IsAllow {} {}", name, IsAllow(level) ? "true" : "false")));
}

void PzLog::Debug(std::string_view text, std::string_view tag) {
    Write(Enable_Debug, tag, text);
}
void PzLog::Info(std::string_view text, std::string_view tag) {
    Write(Enable_Info, tag, text);
}
void PzLog::Warning(std::string_view text, std::string_view tag) {
    Write(Enable_Warning, tag, text);
}
void PzLog::Error(std::string_view text, std::string_view tag) {
    Write(Enable_Error, tag, text);
}
void PzLog::IntegrationLog(std::string_view text) {
    Write(Enable_Info, IntegrationTag, text);
}

std::string PzLog::FormatLine(std::string_view tag, std::string_view text) {
    const engine::DateTime now = LocalNow();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} {} {}", now.year, now.month, now.day, now.hour,
                       now.minute, now.second, tag, text);
}

}  // namespace pz
