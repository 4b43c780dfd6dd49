#pragma once
// A notice that a rewarded video is about to play; nothing beyond its close button.

#include "screens/dialogs/UIFloatDialog.h"

namespace screens {

class UITipVideoOpen : public UIFloatDialog {};

}  // namespace screens
