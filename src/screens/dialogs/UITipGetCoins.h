#pragma once
// A notice that coins were received; nothing beyond its close button.

#include "screens/dialogs/UIFloatDialog.h"

namespace screens {

class UITipGetCoins : public UIFloatDialog {};

}  // namespace screens
