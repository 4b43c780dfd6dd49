/*
 * Declares the singleton that owns the statistics record and is the usual way to read and change
 * it. The getters only hand out stored fields and compute nothing, so the combined values are as
 * fresh as the last update that derived them. The updating methods change the record in memory and
 * then save it through Write, while the first-start flag is kept apart from the record, in the
 * preferences. Awake has to run before the getters return stored values; until then they show
 * defaults.
 */
#pragma once
// The player's game record for draw one (mode 1), draw three (mode 2) and both together.
// Every update writes the whole record.

#include "data/DataStatisticsSave.h"
#include "platform/core/Singleton.h"

namespace data {

class DataStatistics : public pz::Singleton<DataStatistics> {
  public:
    // Used both to load and to save, so changing it would make existing records unreachable and
    // start the player from defaults.
    static constexpr const char* keyData = "DataStatistics";
    static constexpr const char* Pres_IsFirstStartGame = "Pres_IsFirstStartGame";

    // Public, but a change made directly here is not saved until one of the updating methods next
    // writes the record.
    DataStatisticsSave dataSave;

    [[nodiscard]] bool isRated() const { return dataSave.isRated; }
    // Includes daily starts, unlike AllplayTimes, which is the sum of the two draw modes.
    [[nodiscard]] int PlayTimes() const { return dataSave.playtimes; }
    [[nodiscard]] int WinTimes() const { return dataSave.wintimes; }
    [[nodiscard]] int AllplayTimes() const { return dataSave.Allplaytimes; }
    [[nodiscard]] int AllwinTimes() const { return dataSave.Allwintimes; }
    // The longer of the two current streaks, so it can fall after a loss.
    [[nodiscard]] int AllwinSteakTimes() const { return dataSave.AllwinSteaktimes; }
    [[nodiscard]] double AllwinRatio() const { return dataSave.Allwinratio; }
    // Reads 999 until a game is won, so check for that before showing it; AllbestTimes likewise
    // reads 3599.
    [[nodiscard]] int AllbestMoves() const { return dataSave.Allbestmoves; }
    [[nodiscard]] int AllbestTimes() const { return dataSave.Allbesttimes; }
    [[nodiscard]] int AllbestScore() const { return dataSave.Allbestscore; }
    [[nodiscard]] int AllcumulativeScore() const { return dataSave.Allcumulativescore; }
    [[nodiscard]] int AllRecordScore() const { return dataSave.AllRecordScore; }
    [[nodiscard]] int DailyRecordScore() const { return dataSave.DailyRecordScore; }
    [[nodiscard]] int Mode1playTimes() const { return dataSave.Mode1playtimes; }
    [[nodiscard]] int Mode1winTimes() const { return dataSave.Mode1wintimes; }
    [[nodiscard]] int Mode1winSteakTimes() const { return dataSave.Mode1winSteaktimes; }
    [[nodiscard]] double Mode1winRatio() const { return dataSave.Mode1winratio; }
    [[nodiscard]] int Mode1bestMoves() const { return dataSave.Mode1bestmoves; }
    [[nodiscard]] int Mode1bestTimes() const { return dataSave.Mode1besttimes; }
    [[nodiscard]] int Mode1bestScore() const { return dataSave.Mode1bestscore; }
    [[nodiscard]] int Mode1cumulativeScore() const { return dataSave.Mode1cumulativescore; }
    [[nodiscard]] int Mode2playTimes() const { return dataSave.Mode2playtimes; }
    [[nodiscard]] int Mode2winTimes() const { return dataSave.Mode2wintimes; }
    [[nodiscard]] int Mode2winSteakTimes() const { return dataSave.Mode2winSteaktimes; }
    [[nodiscard]] double Mode2winRatio() const { return dataSave.Mode2winratio; }
    [[nodiscard]] int Mode2bestMoves() const { return dataSave.Mode2bestmoves; }
    [[nodiscard]] int Mode2bestTimes() const { return dataSave.Mode2besttimes; }
    [[nodiscard]] int Mode2bestScore() const { return dataSave.Mode2bestscore; }
    [[nodiscard]] int Mode2cumulativeScore() const { return dataSave.Mode2cumulativescore; }
    [[nodiscard]] int DailyTimes() const { return dataSave.dailyTimes; }
    [[nodiscard]] int UndoTimes() const { return dataSave.undoTimes; }
    [[nodiscard]] int HintTimes() const { return dataSave.hintsTimes; }
    [[nodiscard]] int ReplayTimes() const { return dataSave.replayTimes; }
    [[nodiscard]] int CoinNum() const { return dataSave.coinNum; }

    // Raises both the play and the win count of the mode, along with its streak and cumulative
    // score, and keeps the lower move count and time.
    void WinBattle(bool isDraw3, int score, int move, int time);
    void LoseBattle(bool isDraw3);
    void PlayDailyBattle();
    // True, and written, only for a new high.
    bool SetRecord(int score);
    // Works like SetRecord on a separate score that ResetDailyRecordScore puts back to 0.
    bool SetDailyRecord(int score);
    void ResetDailyRecordScore();
    void ResetData();
    void SetRated();
    void SetDaily();
    void SetUndo();
    void SetHint();
    void SetReplay();
    // Takes 1 for draw one; every other value counts as draw three. It raises that mode's plays
    // but not `playtimes`.
    void StartBattle(int mode);
    void SetCoin(int coinnum);
    // Takes `cost` coins for a purchase: false, and nothing taken, when the count is short.
    bool SpendCoin(int cost);

    [[nodiscard]] bool IsFirstPlay() const { return dataSave.Allplaytimes == 0; }
    // Stays true until a second win is counted, not just right after the first one.
    [[nodiscard]] bool IsFirstWin() const { return dataSave.Allwintimes == 1; }
    [[nodiscard]] bool IsFirstStartGame() const;
    void SetFirstGameStart();

    // wins / plays in single precision, rounded to two decimals with ties to the even digit.
    [[nodiscard]] static double WinRatio(int wins, int plays);

  protected:
    // Loads the record, or creates and writes a default one.
    void Awake() override;

  private:
    void InitData();
    void Write();
    // Call this before UpdateRatios, which reads the combined counts it derives.
    void UpdateAllTotals();
    void UpdateRatios(int mode);
    void ReportGameNumber(const char* result) const;
};

}  // namespace data
