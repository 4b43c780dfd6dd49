#pragma once
// What the card table tells the game around it, and the little it asks of it. The table sits below
// the game flow and never includes it: the flow implements this. The defaults stand for a table on
// its own (a tool, a test): nobody listening, no lifecycle, draw one, right hand.

#include <optional>

namespace engine {
class Component;
}

namespace table {

class TableEvents {
  public:
    TableEvents() = default;
    virtual ~TableEvents() = default;
    TableEvents(const TableEvents&) = delete;
    TableEvents& operator=(const TableEvents&) = delete;

    // ---- what happened on the table
    // A player's move has landed (the last card of auto-complete counts as one).
    virtual void CardMoved() {}
    // One group of an undo record is taken back next; the table runs the whole record itself.
    virtual void UndoStep() {}
    // The deal is over: the game is in play.
    virtual void DealFinished() {}

    // ---- the game lifecycle's answers
    [[nodiscard]] virtual bool IsGameWin() const { return false; }
    // The lifecycle's win test, which adds the end bonus once per game; none: the table's own rule.
    virtual std::optional<bool> TestIfWon() { return std::nullopt; }
    // The draw count of the game on the table (1 or 3).
    [[nodiscard]] virtual int GameDrawCount() const { return 1; }

    // ---- the player's settings the table reads
    // The draw count chosen for the next deal (1 or 3).
    [[nodiscard]] virtual int SettingDrawCount() const { return 1; }
    [[nodiscard]] virtual bool IsLeftHand() const { return false; }

    // The component that hosts the table's long-lived routines (the deal, auto-complete, the waste
    // re-fill) so that they outlive screen changes; none: a kept node of the table's own.
    virtual engine::Component* RoutineHost() { return nullptr; }
};

}  // namespace table
