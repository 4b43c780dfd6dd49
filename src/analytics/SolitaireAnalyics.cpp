/*
 * Reports the game's own events to the analytics manager and builds the level keys they carry.
 * Init decides whether this is a first-time player, creates the milestone tracker and runs the
 * day-login check, or puts it off until the manager announces that it is ready. Starting a level
 * stores its difficulty, code and type, which the magic wand event reads later. Without a manager
 * an event is dropped silently, while the local level state still changes.
 */
#include "analytics/SolitaireAnalyics.h"

#include <fmt/format.h>

#include "analytics/AnalyticsManager.h"
#include "platform/core/MessengerMessages.h"
#include "platform/core/PzLog.h"
#include "store/PzPlayerPrefs.h"

namespace pz {
namespace {

AnalyticsManager* Manager() {
    return AnalyticsManager::Instance();
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void SolitaireAnalyics::Init(int playTimes, int currentDifficulty) {
    isFirstPlayer = data::PzPlayerPrefs::GetBool(Event_IsFirstPlayer, true);
    // A stored play count above zero overrules the default of true, and the answer is saved. With
    // no plays yet nothing is saved, so the next start decides again.
    if (isFirstPlayer && playTimes > 0) {
        isFirstPlayer = false;
        data::PzPlayerPrefs::SaveBool(Event_IsFirstPlayer, false);
    }
    PzLog::Info(std::string("isFirstPlayer : ") + BoolText(isFirstPlayer), AnalyticsManager::Tag);
    // Created before the readiness check below, because OnResume does nothing while this pointer
    // is empty.
    pzGameAnalytics = std::make_unique<PzGameAnalytics>();
    pzGameAnalytics->Init();
    difficulty = currentDifficulty;
    // The fan-out starts just before us at start-up, so its broadcast may already be gone: then the
    // day-login check runs now instead of never.
    if (auto* manager = Manager(); manager && manager->isReady) {
        OnResume();
        return;
    }
    // A second Init while still waiting must not add another listener, since only one id is kept
    // for removal.
    if (initListener_) return;
    initListener_ = Messenger::AddListener<>(MESSAGE_ANALYTICS_INIT, [this] {
        // A one-shot listener: it removes itself and clears the id, so OnDestroy has nothing left
        // to remove and a later Init could register again.
        Messenger::RemoveListener(initListener_);
        initListener_ = {};
        OnResume();
    });
}

// Any type other than 1 counts as "Main". Difficulty 1, level 620 and type 1 give group 620 / 500
// + 1 = 2, hence "Daily_1_02".
std::string SolitaireAnalyics::GetLevelGroupKey(int difficulty, int lvCode, int gameType) {
    const std::string key = fmt::format("{}_{}_{:02}", gameType == 1 ? "Daily" : "Main", difficulty,
                                        PzGameAnalytics::LevelGroup(lvCode));
    PzLog::Debug("GetLevelGroupKey : " + key, AnalyticsManager::Tag);
    return key;
}

std::string SolitaireAnalyics::GetLevelIndexKey(int lvCode) {
    return PzGameAnalytics::LevelIndexKey(lvCode);
}

// Joins both keys with a colon, for example "Daily_1_02:L00620".
std::string SolitaireAnalyics::GetLevelEventKey(int difficulty, int lvCode, int gameType) {
    return GetLevelGroupKey(difficulty, lvCode, gameType) + ":" + GetLevelIndexKey(lvCode);
}

// The one place that stores the level code and game type; replay and completion update the
// difficulty and state but leave those two as they were.
void SolitaireAnalyics::LevelStart(int diff, int lvCode, int type) {
    levelState = LevelState::Start;
    difficulty = diff;
    levelCode = lvCode;
    gameType = type;
    if (auto* manager = Manager()) {
        manager->OnEvent(Event_Level_Start);
        manager->StartLevel(GetLevelGroupKey(diff, lvCode, type), GetLevelIndexKey(lvCode));
    }
    // isFirstPlayer stays true for the rest of the session, so this runs at each level start; the
    // tracker's own flag lets the first call through and refuses the others.
    if (isFirstPlayer && pzGameAnalytics) pzGameAnalytics->LogFirstGameStart();
}

// A replay is reported as a failed level, under the keys of the level passed in.
void SolitaireAnalyics::LevelReplay(int diff, int lvCode, int type) {
    levelState = LevelState::Fail;
    difficulty = diff;
    if (auto* manager = Manager()) {
        manager->OnEvent(Event_Level_Replay);
        manager->FailLevel(GetLevelGroupKey(diff, lvCode, type), GetLevelIndexKey(lvCode));
    }
}

void SolitaireAnalyics::LevelComplete(int diff, int lvCode, int type, int score) {
    levelState = LevelState::Finish;
    difficulty = diff;
    if (auto* manager = Manager()) {
        manager->OnEvent(Event_Level_Complete);
        manager->FinishLevel(GetLevelGroupKey(diff, lvCode, type), GetLevelIndexKey(lvCode), score);
    }
    // Counts towards the milestones even without a manager, but the tracker ignores it until a
    // first game start is on record.
    if (pzGameAnalytics) pzGameAnalytics->LogEventGameComplete();
}

void SolitaireAnalyics::SendString(const char* name, const std::string& value) {
    if (auto* manager = Manager()) manager->OnEvent(name, value);
}

void SolitaireAnalyics::FirstGame(const std::string& value) {
    SendString("FirstGame", value);
}
void SolitaireAnalyics::SecondGame(const std::string& value) {
    SendString("SecondGame", value);
}
void SolitaireAnalyics::ThirdGame(const std::string& value) {
    SendString("ThirdGame", value);
}
// Takes the play count from before this game, so 0 means the first. A count of 3 or more matches
// nothing and sends nothing.
void SolitaireAnalyics::GameNumber(int playtimes, const std::string& value) {
    if (playtimes == 0) FirstGame(value);
    if (playtimes == 1) SecondGame(value);
    if (playtimes == 2) ThirdGame(value);
}

void SolitaireAnalyics::AfterFirstGame(const std::string& value) {
    SendString("AfterFirstGame", value);
}
void SolitaireAnalyics::AfterSecondGame(const std::string& value) {
    SendString("AfterSecondGame", value);
}
void SolitaireAnalyics::AfterThirdGame(const std::string& value) {
    SendString("AfterThirdGame", value);
}
void SolitaireAnalyics::FirstOpen(const std::string& value) {
    SendString("FirstOpen", value);
}
void SolitaireAnalyics::BeforeFirstGame(const std::string& value) {
    SendString("BeforeFirstGame", value);
}
void SolitaireAnalyics::BeforeSecondGame(const std::string& value) {
    SendString("BeforeSecondGame", value);
}
void SolitaireAnalyics::BeforeThirdGame(const std::string& value) {
    SendString("BeforeThirdGame", value);
}
void SolitaireAnalyics::DrawCard(const std::string& value) {
    SendString("DrawCard", value);
}
void SolitaireAnalyics::UseTheme(const std::string& value) {
    SendString("UseTheme", value);
}
void SolitaireAnalyics::UseCardFront(const std::string& value) {
    SendString("UseCardFront", value);
}
void SolitaireAnalyics::UseCardBack(const std::string& value) {
    SendString("UseCardBack", value);
}
void SolitaireAnalyics::UseBg(const std::string& value) {
    SendString("UseBg", value);
}
void SolitaireAnalyics::WinTimesInOneDay(const std::string& value) {
    SendString("WinTimesInOneDay", value);
}
void SolitaireAnalyics::WatchAdTimesInOneDay(const std::string& value) {
    SendString("WatchAdTimesInOneDay", value);
}

void SolitaireAnalyics::RVMagicWand(const std::string& action) {
    if (auto* manager = Manager()) manager->OnEvent(fmt::format("RVMagicWand:{}", action));
}

// Uses the level stored by the last LevelStart: difficulty 1, code 37 and type 0 give
// "RSMagicWand:SinkGame:Main_1_01:L00037".
void SolitaireAnalyics::UseMagicWand() {
    if (auto* manager = Manager())
        manager->OnEvent(
            fmt::format("RSMagicWand:{}:{}", RSSinkGame, GetLevelEventKey(difficulty, levelCode, gameType)));
}

void SolitaireAnalyics::LogMagicWandOpen(bool open) {
    if (auto* manager = Manager()) manager->OnEvent(fmt::format("MagicWandOpen:{}", BoolText(open)));
}

// Reached from Init, the ready broadcast and the return from a pause. Calling it often is
// harmless, as a day milestone is marked once sent; before the manager is ready it does nothing,
// leaving the milestone unmarked for a later call.
void SolitaireAnalyics::OnResume() {
    auto* manager = Manager();
    if (manager && manager->isReady && pzGameAnalytics) pzGameAnalytics->LogEventDayLogin();
}

void SolitaireAnalyics::Update() {
    if (auto* manager = Manager()) manager->LogGameTimeSpan();
}

void SolitaireAnalyics::OnApplicationPause(bool paused) {
    if (!paused) OnResume();
}

void SolitaireAnalyics::OnDestroy() {
    // The listener captured this object, so it has to go before the object does if the broadcast
    // hasn't arrived yet.
    if (initListener_) Messenger::RemoveListener(initListener_);
    initListener_ = {};
}

}  // namespace pz
