#pragma once
// Asks before the statistics are cleared; its reset clears them and refreshes the open statistics.

#include "screens/dialogs/UIFloatDialog.h"

namespace screens {

class UITipStatisticsSure : public UIFloatDialog {
  public:
    void BtnReset();

    void InitWidgets() override;
};

}  // namespace screens
