#pragma once
// The calendar's help pop-up: how daily challenges, crowns and medals work. It only closes.

#include "screens/dialogs/UIFloatDialog.h"

namespace screens {

class UITipDailyGuide : public UIFloatDialog {};

}  // namespace screens
