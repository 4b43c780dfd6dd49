/*
 * Reads the play count and two flags, each true only when stored as 1, and saves the count
 * whenever it goes up.
 */
#include "flow/PlayerManager.h"

#include "engine/PrefsStore.h"

namespace flow {

void PlayerManager::Init() {
    auto& prefs = app().prefs();
    PlayTime = prefs.GetInt(kPlayTimeKey, 0);
    FirstWin = prefs.GetInt(kFirstWinKey, 0) == 1;
    FirstStart = prefs.GetInt(kFirstStartKey, 0) == 1;
}

void PlayerManager::SavePlayTime() {
    ++PlayTime;
    auto& prefs = app().prefs();
    prefs.SetInt(kPlayTimeKey, PlayTime);
    prefs.Save();
}

}  // namespace flow
