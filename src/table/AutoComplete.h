#pragma once
// Finishes a game that can no longer go wrong: one card to a foundation every 0.1 s, drawing from
// the stock without waiting when nothing fits, until the game is won (or, on a table where nothing
// fits and nothing is left to draw, until it stops and hands the table back).

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/WeakRef.h"

namespace table {

class TableContext;

class AutoComplete {
  public:
    static constexpr float INTERVAL = 0.1f;

    explicit AutoComplete(TableContext& context) : context_(context) {}
    ~AutoComplete();
    AutoComplete(const AutoComplete&) = delete;
    AutoComplete& operator=(const AutoComplete&) = delete;

    bool isRunning = false;
    bool showAutoButton = false;

    [[nodiscard]] bool IsShowAutoButton() const { return showAutoButton; }
    void SetShowAutoButton(bool show) { showAutoButton = show; }
    void Start();
    void AutoStart();
    [[nodiscard]] bool IsRunning() const { return isRunning; }

    // The two kinds of pass of the routine. One card to a foundation; false when no card fits.
    bool PlayNextCard();
    // One stock tap; false when the stock is empty or nothing was drawn.
    bool DrawFromStock();

  private:
    engine::Routine AutoCompleteRoutine();
    void ForgetUndoHistory();
    void Finish();

    TableContext& context_;

    engine::WeakRef<engine::Component> host_;
    engine::RoutineId routine_;
};

}  // namespace table
