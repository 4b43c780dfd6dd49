#pragma once
// Which dialog receives the next floating dialog: the game screen while no pop-up is open, else the
// innermost open pop-up. One per app.

#include "engine/WeakRef.h"

namespace screens {

class PzView;

class CurrentTopDialog {
  public:
    // The record of the current app.
    static CurrentTopDialog& Instance();

    engine::WeakRef<PzView> mCurrentTopDialog;
};

}  // namespace screens
