#pragma once
// The idle-time hint: after 12 s without a gesture it would show the next move by itself. The
// switch that starts it is off, so the game never shows one; the timer is kept working.

#include "table/Hint.h"

namespace table {

class HintAuto {
  public:
    static constexpr float HINT_AUTO_TIMER = 12;

    HintAuto(TableContext& context, Hint::Presenter* gameController);

    Hint::Presenter* gameController = nullptr;
    float timer = HINT_AUTO_TIMER;
    bool isRunning = false;

    void Start();
    void Stop() { isRunning = false; }
    void Update(float delta);
    void AutoHint();

  private:
    TableContext& context_;
};

}  // namespace table
