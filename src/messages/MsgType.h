#pragma once
// The game's message names; each value is its own name. Names nothing posts stay in the table.

#define MSG_TYPE(name) static constexpr const char* name = #name

namespace flow {

struct MsgType {
    MSG_TYPE(Game_Card_Move);    // a move, an auto-complete step or a stock tap has finished
    MSG_TYPE(Game_Undo);         // one undo step; posted again while chained steps remain
    MSG_TYPE(Game_StateChange);  // data: the new GameState
    MSG_TYPE(Game_ShowAutoComplete);
    MSG_TYPE(Game_AutoComplete);
    MSG_TYPE(Game_BgMusic);
    MSG_TYPE(UI_Menu_NewGame);
    MSG_TYPE(UI_Menu_NewWinableGame);
    MSG_TYPE(UI_Menu_Undo);
    MSG_TYPE(UI_Menu_Replay);
    MSG_TYPE(UI_Menu_Hit);
    MSG_TYPE(UI_Setting_Orientation_Changed);
    MSG_TYPE(UI_Setting_LeftHand_Changed);
    MSG_TYPE(UI_Setting_AutoHint_Changed);
    MSG_TYPE(UI_Backdrop_Changed);
    MSG_TYPE(UI_Menu_State);
    MSG_TYPE(UI_MagicWand_Use);       // the magic wand taken without a video
    MSG_TYPE(UI_MagicWand_VideoUse);  // the magic wand's rewarded video has finished
};

}  // namespace flow

#undef MSG_TYPE
