/*
 * The reset button clears the stored statistics before asking the router to refresh, so the
 * refresh can read the cleared values; the dialog closes even when there is nothing to clear.
 */
#include "screens/dialogs/UITipStatisticsSure.h"

#include "data/DataStatistics.h"
#include "screens/UIControl.h"
#include "screens/dialogs/UIButton.h"

namespace screens {

void UITipStatisticsSure::InitWidgets() {
    SetBtnOnClick(FindWidget<UIButton>("BtnReset"), [self = Weak<UITipStatisticsSure>()] {
        if (UITipStatisticsSure* dialog = self.Get()) dialog->BtnReset();
    });
}

void UITipStatisticsSure::BtnReset() {
    if (auto* statistics = data::DataStatistics::Instance()) statistics->ResetData();
    if (UIControl* router = UIControl::gUIControl()) router->RefreshAfterResetData();
    Close(true);
}

}  // namespace screens
