#pragma once
// The game's side of the card table's events: finished moves and undo steps go out on the game
// message bus, the win and the draw count of the game come from the game lifecycle and the saved
// game, the settings from the player's data, and the bus hosts the table's long-lived routines.

#include <functional>
#include <optional>

#include "table/TableEvents.h"

namespace flow {

class GameLogic;

class GameTableEvents : public table::TableEvents {
  public:
    // The lifecycle of the game on the table; none until the controller has set it up.
    GameLogic* logic = nullptr;
    // Runs when a deal has landed, after it is saved.
    std::function<void()> afterDeal;

    void CardMoved() override;
    void UndoStep() override;
    void DealFinished() override;
    [[nodiscard]] bool IsGameWin() const override;
    std::optional<bool> TestIfWon() override;
    [[nodiscard]] int GameDrawCount() const override;
    [[nodiscard]] int SettingDrawCount() const override { return ReadDrawCountSetting(); }
    [[nodiscard]] bool IsLeftHand() const override { return ReadLeftHandSetting(); }
    engine::Component* RoutineHost() override;

    // The settings as the table reads them, for the flow and the screens before any table exists:
    // draw one unless the settings choose draw three; the right hand unless they choose the left.
    [[nodiscard]] static int ReadDrawCountSetting();
    [[nodiscard]] static bool ReadLeftHandSetting();
    // The winnable check: off unless the player turned it on.
    [[nodiscard]] static bool ReadWinnableCheckSetting();
};

}  // namespace flow
