#pragma once
// Asks before leaving: Exit steps the app aside into the background (it keeps running, as a phone's
// back button leaves it), Cancel goes back to the game.

#include "screens/dialogs/PzFloatDialog.h"

namespace screens {

class PzQuitWindow : public PzFloatDialog {
  public:
    void Exit();
    void Cancel();

    void InitWidgets() override;
};

}  // namespace screens
