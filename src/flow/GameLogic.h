#pragma once
// One game from deal to win: chooses the deal (a prepared one, or a shuffle), deals and replays it,
// tests for the win, and saves and restores the game in progress, on the table it is given.

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/LocalDateTime.h"
#include "engine/Routine.h"
#include "engine/WeakRef.h"
#include "flow/GameSaveData.h"
#include "flow/GameState.h"
#include "flow/GameType.h"
#include "table/Card.h"

namespace table {
class TableContext;
}

namespace flow {

class GameLogic {
  public:
    // The code of a prepared deal that was shuffled.
    static constexpr int RANDOM_LEVEL_CODE = 709394;
    static constexpr float SHUFFLE_CHANCE = 0.6f;
    static constexpr int SHUFFLE_AFTER_GAMES = 5;

    explicit GameLogic(table::TableContext& context);
    ~GameLogic();
    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    std::vector<table::Card::Data> randoms;
    bool isWin = false;
    int diffculty = 0;
    int levelCode = 0;
    GameState state = GameState::UnStart;
    GameType gType = GameType::Normal;
    engine::DateTime date;

    void NewGame(GameType gameType, const engine::DateTime& gameDate);
    [[nodiscard]] bool ShouldRandomLevelCardIds(GameType gameType, int gameDiff) const;
    void Randomize(std::vector<table::Card::Data>& array) const;
    void Redeal();
    void ReplayGame();
    void Reset();
    void TestIfWon();
    void SetGameComplete();
    [[nodiscard]] bool IsWin() const { return isWin; }
    bool CheckForAutoCompleteButton();
    void SetGameState(GameState newState);

    [[nodiscard]] GameState GetGameState() const { return state; }
    [[nodiscard]] GameType GetGameType() const { return gType; }
    // The game mode analytics reports: 1 for a daily game, else 0.
    [[nodiscard]] int GameMode() const;
    [[nodiscard]] const engine::DateTime& GetDateTime() const { return date; }
    [[nodiscard]] int GetLevelCode() const { return levelCode; }
    [[nodiscard]] int GetDiffculty() const { return diffculty; }
    [[nodiscard]] bool IsGamePlayStete() const {
        return state == GameState::Started || state == GameState::Playing;
    }
    [[nodiscard]] std::vector<int> GetRandomCardIds() const;
    [[nodiscard]] std::vector<table::Card::Data> GetCardDatas(const std::vector<int>& cardIds) const;

    void Save();
    bool Load();
    void LoadLatelyGame();
    // After every finished move (a card move, a stock tap, an undo, the wand, the end of a deal):
    // writes the game in progress at the end of this frame, so a crash or a kill loses at most the
    // move under way. Several requests in one frame make one write.
    void SaveAfterMove();

    // True when `cardIds` names every table card exactly once.
    [[nodiscard]] bool IsWholeDeck(const std::vector<int>& cardIds) const;
    // The description of every card of the table, in card-id order.
    [[nodiscard]] std::vector<table::Card::Data> CardDataList() const;
    [[nodiscard]] table::TableContext& context() const { return context_; }

  private:
    [[nodiscard]] bool IsAutoPlay() const;
    // A saved game that would put a card twice, or none, on the table is refused whole.
    [[nodiscard]] bool FitsTable(const GameSaveData& save) const;
    // Every card of the save lies on a foundation.
    [[nodiscard]] bool IsWonTable(const GameSaveData& save) const;
    void ApplySave(const GameSaveData& save);
    void ShuffleWholeDeck();
    static engine::Routine DealSoundRoutine();
    engine::Routine SaveAtEndOfFrame();

    table::TableContext& context_;
    engine::WeakRef<engine::Component> saveHost_;
    engine::RoutineId saveRoutine_;
};

}  // namespace flow
