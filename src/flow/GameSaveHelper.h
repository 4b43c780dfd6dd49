#pragma once
// Builds the saved game from the live table and keeps the two keys written on their own: the game
// state and the draw count.

#include <optional>

#include "flow/GameSaveData.h"
#include "flow/GameState.h"

namespace flow {

class GameSaveHelper {
  public:
    static void SaveGame();
    [[nodiscard]] static std::optional<GameSaveData> LoadGame() { return GameSaveData::Load(); }
    [[nodiscard]] static GameState GetGameState();
    static void SetGameState(GameState state);
    [[nodiscard]] static int GetGameDifficulty();
    // Stores the draw count chosen in the settings.
    static void SetGameDifficulty();

    // The record of the game on the table now.
    [[nodiscard]] static GameSaveData Snapshot();
};

}  // namespace flow
