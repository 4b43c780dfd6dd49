#pragma once
// The notice that no rewarded video can be shown now (none is ready, or today's are used up).
// It only closes.

#include "screens/dialogs/UIFloatDialog.h"

namespace screens {

class UITipVideoUnavailable : public UIFloatDialog {};

}  // namespace screens
