/*
 * Turns a player's progress into one-time milestone events for the analytics manager. Starting the
 * first game records a time that later day-login checks measure from, and it also opens the gate
 * for counting finished games. Init restores this state from preferences, so it has to run before
 * the logging calls. A milestone passes through a send step that marks it in preferences under its
 * own event name, which keeps a repeat, even after a restart, from sending it again. The level key
 * helpers stand apart from this state and are pure formatting.
 */
#include "analytics/PzGameAnalytics.h"

#include <charconv>
#include <ctime>

#include <fmt/format.h>

#include "analytics/AnalyticsManager.h"
#include "analytics/EventDefine.h"
#include "engine/App.h"
#include "platform/core/PzLog.h"
#include "store/PzPlayerPrefs.h"

namespace pz {
namespace {

using Prefs = data::PzPlayerPrefs;

// The system's offset from UTC now; the game's local clock may be fixed, its zone is the system's.
std::int64_t UtcOffsetSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

// The app's clock reads local wall time, so the zone offset is taken off to get Unix time: with an
// offset of 7200, a local reading of 10000 gives 2800. Without an app the system clock is already
// in UTC.
std::int64_t UnixNow() {
    engine::App* app = engine::App::Current();
    if (!app) return std::time(nullptr);
    return app->localTime().Now().SecondsSinceEpoch() - UtcOffsetSeconds();
}

// Goes the opposite way from UnixNow: the offset is added to the system's UTC time before the date
// is cut, otherwise the day would change at UTC midnight rather than at the player's.
engine::DateTime LocalToday() {
    engine::App* app = engine::App::Current();
    if (app) return app->localTime().Today();
    return engine::DateTime::FromSecondsSinceEpoch(std::time(nullptr) + UtcOffsetSeconds()).Date();
}

AnalyticsManager* Manager() {
    return AnalyticsManager::Instance();
}

// Maps whole days since the first game to a milestone, so 1 day later is Game_Day_2. From 6 days
// on the ranges are wide: a return after 10 days still gives Game_Day_7, and a first return after
// 13 gives Game_Day_14, passing over the earlier ones. The same day, or a clock set back, gives
// null.
const char* DayLoginEvent(std::int64_t days) {
    if (days <= 0) return nullptr;
    if (days == 1) return EventDefine::Game_Day_2;
    if (days == 2) return EventDefine::Game_Day_3;
    if (days == 3) return EventDefine::Game_Day_4;
    if (days == 4) return EventDefine::Game_Day_5;
    if (days == 5) return EventDefine::Game_Day_6;
    if (days <= 12) return EventDefine::Game_Day_7;
    if (days <= 28) return EventDefine::Game_Day_14;
    if (days <= 58) return EventDefine::Game_Day_30;
    if (days <= 88) return EventDefine::Game_Day_60;
    return EventDefine::Game_Day_90;
}

}  // namespace

void PzGameAnalytics::Init() {
    lastGameComplete = Prefs::GetInt(PrefsKey_LastGameComplete, 0);
    firstGameStart = Prefs::GetBool(EventDefine::First_Game_Start, false);
    const std::string stored = Prefs::GetString(PrefsKey_FirstGameLogin, "");
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), seconds);
    // The whole text has to be a number, so "12x" is refused like an empty value. The fallback of
    // now makes the day count start at 0, and it isn't saved here.
    const bool valid = !stored.empty() && error == std::errc() && end == stored.data() + stored.size();
    firstGameLogin = valid ? seconds : UnixNow();
}

bool PzGameAnalytics::LogFirstGameStart() {
    if (firstGameStart) return false;
    firstGameStart = true;
    Prefs::SaveBool(EventDefine::First_Game_Start, true);
    if (auto* manager = Manager()) manager->OnEvent(EventDefine::First_Game_Start);
    // Replaces the provisional time Init may have set, so the days count from the first game and
    // not from the first launch.
    firstGameLogin = UnixNow();
    Prefs::SaveString(PrefsKey_FirstGameLogin, std::to_string(firstGameLogin));
    return true;
}

int PzGameAnalytics::LogEventGameComplete() {
    // Games finished before a first start was logged leave the count alone and send nothing.
    if (!firstGameStart) return lastGameComplete;
    ++lastGameComplete;
    PzLog::Info("SaveGameCompleteTimes : " + std::to_string(lastGameComplete), AnalyticsManager::Tag);
    Prefs::SaveInt(PrefsKey_LastGameComplete, lastGameComplete);
    const char* name = nullptr;
    bool dimension = true;
    switch (lastGameComplete) {
        case 1:
            name = EventDefine::First_Game_Complete;
            dimension = false;
            break;
        case 2:
            name = EventDefine::Game_Complete_2;
            dimension = false;
            break;
        case 3:
            name = EventDefine::Game_Complete_3;
            dimension = false;
            break;
        case 5:
            name = EventDefine::Game_Complete_5;
            break;
        case 10:
            name = EventDefine::Game_Complete_10;
            break;
        case 15:
            name = EventDefine::Game_Complete_15;
            break;
        case 20:
            name = EventDefine::Game_Complete_20;
            break;
        case 30:
            name = EventDefine::Game_Complete_30;
            break;
        default:
            return lastGameComplete;
    }
    // The dimension goes out just when the event was really sent; a milestone already marked in
    // preferences sets nothing.
    if (SendOnce(name) && dimension)
        if (auto* manager = Manager()) manager->SetCustomDimension01(name, true);
    return lastGameComplete;
}

void PzGameAnalytics::LogEventDayLogin() {
    const engine::DateTime first =
        engine::DateTime::FromSecondsSinceEpoch(firstGameLogin + UtcOffsetSeconds()).Date();
    // Subtracts calendar days, not spans of 24 hours: a first game at 23:50 and a login at 00:10
    // already count as 1 day.
    const std::int64_t days = LocalToday().DaysSinceEpoch() - first.DaysSinceEpoch();
    if (const char* name = DayLoginEvent(days)) SendOnce(name, float(days));
}

int PzGameAnalytics::LevelGroup(int levelId) {
    // Integer division: 500 gives 1, 501 gives 2 and 1250 gives 3.
    return levelId <= 500 ? 1 : levelId / 500 + 1;
}

std::string PzGameAnalytics::MainLevelGroupKey(int levelId) {
    return LevelGroupKey(levelId, "MainLevel_{:02}");
}

std::string PzGameAnalytics::DailyLevelGroupKey(int levelId) {
    return LevelGroupKey(levelId, "DailyLevel_{:02}");
}

std::string PzGameAnalytics::LevelGroupKey(int levelId, const std::string& format) {
    try {
        // The format is known at run time only, so a bad one throws here and the caller gets an
        // empty key.
        return fmt::format(fmt::runtime(format), LevelGroup(levelId));
    } catch (const fmt::format_error&) {
        return "";
    }
}

std::string PzGameAnalytics::LevelIndexKey(int levelId, const std::string& format) {
    try {
        return fmt::format(fmt::runtime(format), levelId);
    } catch (const fmt::format_error&) {
        return "";
    }
}

bool PzGameAnalytics::SendOnce(const char* name) {
    if (Prefs::GetBool(name, false)) return false;
    Prefs::SaveBool(name, true);
    if (auto* manager = Manager()) manager->OnEvent(name);
    return true;
}

bool PzGameAnalytics::SendOnce(const char* name, float value) {
    if (Prefs::GetBool(name, false)) return false;
    Prefs::SaveBool(name, true);
    if (auto* manager = Manager()) manager->OnEvent(name, value);
    return true;
}

}  // namespace pz
