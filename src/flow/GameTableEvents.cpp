#include "flow/GameTableEvents.h"

#include "data/DataSetting.h"
#include "flow/GameLogic.h"
#include "flow/GameSaveHelper.h"
#include "messages/EventManager.h"
#include "messages/MsgType.h"
#include "table/ShareData.h"

namespace flow {

void GameTableEvents::CardMoved() {
    if (auto* bus = EventManager::Instance()) bus->PostMessage(MsgType::Game_Card_Move);
}

void GameTableEvents::UndoStep() {
    if (auto* bus = EventManager::Instance()) bus->PostMessage(MsgType::Game_Undo);
}

void GameTableEvents::DealFinished() {
    // The new game is written once its cards lie on the table.
    if (logic) logic->SaveAfterMove();
    if (afterDeal) afterDeal();
}

bool GameTableEvents::IsGameWin() const {
    return logic && logic->IsWin();
}

std::optional<bool> GameTableEvents::TestIfWon() {
    if (!logic) return std::nullopt;
    logic->TestIfWon();
    return logic->IsWin();
}

int GameTableEvents::GameDrawCount() const {
    return GameSaveHelper::GetGameDifficulty();
}

engine::Component* GameTableEvents::RoutineHost() {
    // The bus outlives the screens; while the app quits there is none and the table uses its own.
    return EventManager::Instance();
}

int GameTableEvents::ReadDrawCountSetting() {
    const auto* setting = data::DataSetting::Instance();
    return !setting || setting->GetGameCardNum() ? table::ShareData::DIFFICULTY_1
                                                 : table::ShareData::DIFFICULTY_3;
}

bool GameTableEvents::ReadLeftHandSetting() {
    const auto* setting = data::DataSetting::Instance();
    return setting && setting->GetGameHandType();
}

bool GameTableEvents::ReadWinnableCheckSetting() {
    const auto* setting = data::DataSetting::Instance();
    return setting && setting->GetWinnableCheck();
}

}  // namespace flow
