/*
 * Keeps the player's statistics in one in-memory record and hands it to the store after each
 * change. A finished game first updates the counters of its own draw mode through references into
 * the record, then the combined values are derived from both modes, then the ratios, which divide
 * those combined counts. After that the record is written and the number of the game is reported.
 * Loading happens once in Awake, and an unreadable record is replaced by defaults.
 */
#include "data/DataStatistics.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "analytics/SolitaireAnalyics.h"
#include "data/DataGameUser.h"
#include "data/RecordJson.h"
#include "engine/Log.h"
#include "store/GameSaveData.h"
#include "store/PzPlayerPrefs.h"

namespace data {
namespace {

// The values kept for each draw mode.
struct Mode {
    // These are references into a DataStatisticsSave, not copies, so assigning to them changes the
    // record itself. A Mode must not outlive the record it was made from.
    int& plays;
    int& wins;
    int& streak;
    double& ratio;
    int& bestmoves;
    int& besttimes;
    int& bestscore;
    int& cumulativescore;
};

// Any value other than 1 selects mode 2, so there is no failing case here.
Mode ModeOf(DataStatisticsSave& s, int mode) {
    if (mode == 1)
        return {s.Mode1playtimes, s.Mode1wintimes,  s.Mode1winSteaktimes, s.Mode1winratio,
                s.Mode1bestmoves, s.Mode1besttimes, s.Mode1bestscore,     s.Mode1cumulativescore};
    return {s.Mode2playtimes, s.Mode2wintimes,  s.Mode2winSteaktimes, s.Mode2winratio,
            s.Mode2bestmoves, s.Mode2besttimes, s.Mode2bestscore,     s.Mode2cumulativescore};
}

int ModeOfGame(bool isDraw3) {
    return isDraw3 ? 2 : 1;
}

// A record edited by hand can hold any 32-bit value; counting on must not wrap around.
int Sum(int a, int b) {
    // The sum is taken in 64 bits and then clamped, so 2147483647 + 1 stays at 2147483647 instead
    // of overflowing, which is undefined for int.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void Add(int& value, int amount) {
    value = Sum(value, amount);
}

}  // namespace

double DataStatistics::WinRatio(int wins, int plays) {
    // With 2 wins in 3 plays, 0.6667 becomes 66.67, then 67, then 0.67; 1 win in 8 gives exactly
    // 12.5, which rounds to 12 and so 0.12. Zero plays would divide by zero, so callers check for
    // that first.
    const float ratio = static_cast<float>(wins) / static_cast<float>(plays);
    // The default rounding mode rounds halves to the even neighbour.
    return std::nearbyint(static_cast<double>(ratio) * 100.0) / 100.0;
}

void DataStatistics::Awake() {
    InitData();
}

void DataStatistics::InitData() {
    auto* store = GameSaveData::Instance();  // none while the app shuts down
    const std::string text = store ? store->GetData(keyData) : std::string();
    std::string error;
    // A record that parses is used as it is and nothing is written back. Empty text counts as a
    // new player and is not logged as an error.
    if (!text.empty() && record_json::ParseRecord(text, dataSave, error)) return;
    if (!text.empty()) engine::Log::Error("InitData exception = " + error);
    // A failed parse may have filled some fields already, so the whole record is reset before it
    // is written.
    dataSave = DataStatisticsSave{};
    Write();
}

void DataStatistics::UpdateAllTotals() {
    auto& s = dataSave;
    s.Allplaytimes = Sum(s.Mode1playtimes, s.Mode2playtimes);
    s.Allwintimes = Sum(s.Mode1wintimes, s.Mode2wintimes);
    s.Allcumulativescore = Sum(s.Mode1cumulativescore, s.Mode2cumulativescore);
    // Streaks are not added up: the combined value is the longer of the two current streaks.
    s.AllwinSteaktimes = std::max(s.Mode1winSteaktimes, s.Mode2winSteaktimes);
}

void DataStatistics::UpdateRatios(int mode) {
    auto& s = dataSave;
    // With no plays the stored ratio is left alone instead of being computed from a zero divisor.
    if (s.Allplaytimes != 0) s.Allwinratio = WinRatio(s.Allwintimes, s.Allplaytimes);
    Mode m = ModeOf(s, mode);
    if (m.plays != 0) m.ratio = WinRatio(m.wins, m.plays);
}

void DataStatistics::WinBattle(bool isDraw3, int score, int move, int time) {
    auto& s = dataSave;
    const int mode = ModeOfGame(isDraw3);
    Mode m = ModeOf(s, mode);
    Add(m.plays, 1);
    Add(m.wins, 1);
    Add(m.streak, 1);
    Add(m.cumulativescore, score);
    // The totals have to be refreshed before UpdateRatios, which would otherwise divide last
    // game's combined wins by last game's combined plays.
    UpdateAllTotals();
    Add(s.playtimes, 1);
    Add(s.wintimes, 1);
    UpdateRatios(mode);

    m.bestscore = std::max(m.bestscore, score);
    // `m` refers into `s`, so the new best of this mode is already part of the comparison.
    s.Allbestscore = std::max(s.Mode1bestscore, s.Mode2bestscore);
    m.bestmoves = std::min(m.bestmoves, move);
    s.Allbestmoves = std::min(s.Mode1bestmoves, s.Mode2bestmoves);
    m.besttimes = std::min(m.besttimes, time);
    s.Allbesttimes = std::min(s.Mode1besttimes, s.Mode2besttimes);

    if (auto* user = DataGameUser::Instance()) user->SetWinTimesInOneDay();
    Write();
    ReportGameNumber("win");
}

void DataStatistics::LoseBattle(bool isDraw3) {
    auto& s = dataSave;
    const int mode = ModeOfGame(isDraw3);
    Mode m = ModeOf(s, mode);
    Add(m.plays, 1);
    // The streak is cleared before the combined one is derived: with streaks of 5 and 3, a loss in
    // the first mode brings the combined streak down to 3.
    m.streak = 0;
    s.Allplaytimes = Sum(s.Mode1playtimes, s.Mode2playtimes);
    Add(s.playtimes, 1);
    s.AllwinSteaktimes = std::max(s.Mode1winSteaktimes, s.Mode2winSteaktimes);
    UpdateRatios(mode);
    Write();
    ReportGameNumber("lose");
}

void DataStatistics::PlayDailyBattle() {
    // A daily start counts only in `playtimes`; the per-mode and All counts stay as they are.
    Add(dataSave.playtimes, 1);
    Write();
    ReportGameNumber("jump to daily");
}

void DataStatistics::ReportGameNumber(const char* result) const {
    auto* analytics = pz::SolitaireAnalyics::Instance();
    if (!analytics) return;
    // Only the first three games are reported, so `playtimes` must be raised before this is
    // called.
    switch (dataSave.playtimes) {
        case 1:
            analytics->AfterFirstGame(result);
            break;
        case 2:
            analytics->AfterSecondGame(result);
            break;
        case 3:
            analytics->AfterThirdGame(result);
            break;
        default:
            break;
    }
}

bool DataStatistics::SetRecord(int score) {
    // Equalling the record is not a new record, and a score of 0 never beats a fresh one.
    if (dataSave.AllRecordScore >= score) return false;
    dataSave.AllRecordScore = score;
    Write();
    return true;
}

bool DataStatistics::SetDailyRecord(int score) {
    if (dataSave.DailyRecordScore >= score) return false;
    dataSave.DailyRecordScore = score;
    Write();
    return true;
}

void DataStatistics::ResetDailyRecordScore() {
    dataSave.DailyRecordScore = 0;
    Write();
}

void DataStatistics::ResetData() {
    // What the player has done (games, rating, counters, coins) survives; only the records restart.
    const DataStatisticsSave fresh;
    auto& s = dataSave;
    for (int mode : {1, 2}) {
        Mode m = ModeOf(s, mode);
        m.plays = m.wins = m.streak = m.bestscore = m.cumulativescore = 0;
        m.ratio = 0;
        // The Mode1 defaults serve both modes, since Mode2 starts from the same constants.
        m.bestmoves = fresh.Mode1bestmoves;
        m.besttimes = fresh.Mode1besttimes;
    }
    s.Allplaytimes = s.Allwintimes = s.AllwinSteaktimes = s.Allbestscore = s.Allcumulativescore = 0;
    s.Allwinratio = 0;
    s.Allbestmoves = fresh.Allbestmoves;
    s.Allbesttimes = fresh.Allbesttimes;
    s.AllRecordScore = s.DailyRecordScore = 0;
    Write();
}

void DataStatistics::SetRated() {
    dataSave.isRated = true;
    Write();
}

void DataStatistics::SetDaily() {
    Add(dataSave.dailyTimes, 1);
    Write();
}

void DataStatistics::SetUndo() {
    Add(dataSave.undoTimes, 1);
    Write();
}

void DataStatistics::SetHint() {
    Add(dataSave.hintsTimes, 1);
    Write();
}

void DataStatistics::SetReplay() {
    Add(dataSave.replayTimes, 1);
    Write();
}

void DataStatistics::StartBattle(int mode) {
    // ModeOf and UpdateRatios get the same normalised mode, 1 or 2.
    const int m = mode == 1 ? 1 : 2;
    Add(ModeOf(dataSave, m).plays, 1);
    dataSave.Allplaytimes = Sum(dataSave.Mode1playtimes, dataSave.Mode2playtimes);
    UpdateRatios(m);
    Write();
}

void DataStatistics::SetCoin(int /*coinnum*/) {
    // Coins are not part of this game; the daily win still reports them.
}

bool DataStatistics::SpendCoin(int cost) {
    // A negative cost is refused because subtracting it would add coins. A cost equal to the count
    // is allowed and leaves 0.
    if (cost < 0 || dataSave.coinNum < cost) return false;
    dataSave.coinNum -= cost;
    Write();
    return true;
}

bool DataStatistics::IsFirstStartGame() const {
    // A counted game settles the answer without looking at the preference, which defaults to true
    // until SetFirstGameStart clears it.
    if (dataSave.playtimes != 0) return false;
    return PzPlayerPrefs::GetBool(Pres_IsFirstStartGame, true);
}

void DataStatistics::SetFirstGameStart() {
    PzPlayerPrefs::SaveBool(Pres_IsFirstStartGame, false);
}

void DataStatistics::Write() {
    // Without a store the change stays in memory only.
    if (auto* store = GameSaveData::Instance()) store->Save(keyData, dataSave);
}

}  // namespace data
