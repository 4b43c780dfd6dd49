#pragma once
// Nine-slice panels, buttons, bars, toggles and day cells of the dialogs.

#include "AtlasPacker.h"

namespace artgen {

class PanelArt {
  public:
    static void AddTo(AtlasPacker& atlas, double scale);
};

}  // namespace artgen
