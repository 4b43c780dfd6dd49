#pragma once
// Builds the saved game from a game lifecycle and its table, and keeps the two keys written on their
// own: the game state and the draw count.

#include <optional>

#include "flow/GameSaveData.h"
#include "flow/GameState.h"

namespace flow {

class GameLogic;

class GameSaveHelper {
  public:
    static void SaveGame(const GameLogic& logic);
    [[nodiscard]] static std::optional<GameSaveData> LoadGame() { return GameSaveData::Load(); }
    [[nodiscard]] static GameState GetGameState();
    static void SetGameState(GameState state);
    [[nodiscard]] static int GetGameDifficulty();
    // Stores the draw count chosen in the settings.
    static void SetGameDifficulty();

    // The record of the game on the lifecycle's table now.
    [[nodiscard]] static GameSaveData Snapshot(const GameLogic& logic);
};

}  // namespace flow
