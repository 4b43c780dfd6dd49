#pragma once
// How many games the player has started; the count decides whether a normal game may be reshuffled.

#include "platform/core/Singleton.h"

namespace flow {

class PlayerManager : public pz::Singleton<PlayerManager> {
  public:
    static constexpr const char* kPlayTimeKey = "Player_PlayTime";
    static constexpr const char* kFirstWinKey = "Player_FirstWin";
    static constexpr const char* kFirstStartKey = "Player_FirstStart";

    int PlayTime = 0;
    bool FirstWin = false;
    bool FirstStart = false;

    void Init();
    // Counts the game being started and writes the count at once.
    void SavePlayTime();
    [[nodiscard]] bool IsFirstPlay() const { return PlayTime == 0; }
};

}  // namespace flow
