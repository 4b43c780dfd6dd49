/*
 * Copies the running game and its table into one plain record and hands it to the record's own
 * Save. The game state and the draw count are separate preferences, each flushed as soon as it is
 * set.
 */
#include "flow/GameSaveHelper.h"

#include <exception>
#include <string>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "flow/GameLogic.h"
#include "flow/GameTableEvents.h"
#include "store/PrefsKey.h"
#include "table/Card.h"
#include "table/GameScore.h"
#include "table/RecordList.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace flow {

namespace {

engine::PrefsStore& Prefs() {
    return engine::App::Current()->prefs();
}

}  // namespace

GameSaveData GameSaveHelper::Snapshot(const GameLogic& logic) {
    const table::TableContext& share = logic.context();
    GameSaveData record;
    record.isWin = logic.isWin;
    record.date = logic.date;
    record.type = logic.gType;
    record.levelCode = logic.levelCode;
    record.randomCards = logic.GetRandomCardIds();
    // Without a score object the score, time and step keep the record's defaults.
    if (const table::GameScore* score = share.gameScore) {
        record.score = score->score;
        record.time = std::to_string(score->time);
        record.step = score->step;
    }
    if (share.recordList) record.records = share.recordList->GetSaveData();
    // A missing stack still adds an empty list, so each entry's position stays that of its stack;
    // the card states below keep their places the same way.
    for (const table::Stack* stack : share.stacks)
        record.stacks.push_back(stack ? stack->GetSaveData() : std::vector<int>{});
    for (const table::Card* card : share.cards)
        record.cardState.push_back(card ? card->GetSaveState() : table::Card::INVISBLE);
    return record;
}

void GameSaveHelper::SaveGame(const GameLogic& logic) {
    try {
        Snapshot(logic).Save();
    } catch (const std::exception& e) {
        // A failed save is logged and goes no further, so the game being played carries on.
        engine::Log::Error(std::string("Save Game ex: ") + e.what());
    }
}

GameState GameSaveHelper::GetGameState() {
    // With nothing stored, 0 reads as UnStart.
    return static_cast<GameState>(Prefs().GetInt(data::PrefsKey::GameData_State, 0));
}

void GameSaveHelper::SetGameState(GameState state) {
    Prefs().SetInt(data::PrefsKey::GameData_State, static_cast<int>(state));
    Prefs().Save();
}

int GameSaveHelper::GetGameDifficulty() {
    return Prefs().GetInt(data::PrefsKey::GameData_Difficulty, 0);
}

void GameSaveHelper::SetGameDifficulty() {
    // Stores the setting as it is now; GameTableEvents::GameDrawCount reads this copy, so a later
    // change of the setting leaves it alone.
    Prefs().SetInt(data::PrefsKey::GameData_Difficulty, GameTableEvents::ReadDrawCountSetting());
    Prefs().Save();
}

}  // namespace flow
