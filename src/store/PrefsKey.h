#pragma once
// The game's fixed preference keys, in their stored order; each value is its own name. Keys
// nothing reads any more stay, because their names are part of the stored format.

#define PREFS_KEY(name) static constexpr const char* name = #name

namespace data {

struct PrefsKey {
    PREFS_KEY(GameData_Stacks);       // JSON, saved game
    PREFS_KEY(GameData_CardState);    // JSON, saved game
    PREFS_KEY(GameData_RandomCards);  // JSON, saved game
    PREFS_KEY(GameData_Records);      // JSON, saved game
    PREFS_KEY(GameData_Win);          // int
    PREFS_KEY(GameData_Score);        // int
    PREFS_KEY(GameData_Step);         // int
    PREFS_KEY(GameData_Time);         // string
    PREFS_KEY(GameData_Date);         // string
    PREFS_KEY(GameData_State);        // int, the saved game's GameState
    PREFS_KEY(GameData_Difficulty);   // int, draw count of the current game
    PREFS_KEY(GameData_Type);         // int
    PREFS_KEY(GameData_LevelCode);    // int
    PREFS_KEY(Player_Daily_TotoalCrown);
    PREFS_KEY(Player_Daily_Month);
    PREFS_KEY(Player_Statistics);
    PREFS_KEY(Player_GameToday);
    PREFS_KEY(Player_PlayTime);    // int, games started
    PREFS_KEY(Player_FirstWin);    // int (bool)
    PREFS_KEY(Player_FirstStart);  // int (bool)
    PREFS_KEY(Player_Guide);
    PREFS_KEY(Setting_ThemeUnLockIds);
    PREFS_KEY(Setting_ThemeId);
    PREFS_KEY(Setting_Backdrop);
    PREFS_KEY(Setting_CardBackStyle);
    PREFS_KEY(Setting_CardFrontStyle);
    PREFS_KEY(Setting_AutoHint);
    PREFS_KEY(Setting_Difficulty);
    PREFS_KEY(Setting_Sound);
    PREFS_KEY(Setting_LeftHand);
    PREFS_KEY(Setting_Language);
    PREFS_KEY(Setting_Orientation);
    PREFS_KEY(Setting_Music);
    PREFS_KEY(Setting_WinnableCheck);  // int (bool), off unless 1; kept out of the settings record
};

}  // namespace data

#undef PREFS_KEY
