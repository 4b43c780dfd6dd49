/*
 * Both buttons close the window first; Exit then sends the app to the back through a static call
 * that uses nothing of the dialog being destroyed.
 */
#include "screens/dialogs/PzQuitWindow.h"

#include "platform/core/Utils.h"
#include "screens/dialogs/UIButton.h"

namespace screens {

void PzQuitWindow::InitWidgets() {
    SetBtnOnClick(FindWidget<UIButton>("Exit"), [self = Weak<PzQuitWindow>()] {
        if (PzQuitWindow* dialog = self.Get()) dialog->Exit();
    });
    SetBtnOnClick(FindWidget<UIButton>("Cancel"), [self = Weak<PzQuitWindow>()] {
        if (PzQuitWindow* dialog = self.Get()) dialog->Cancel();
    });
}

void PzQuitWindow::Exit() {
    Close(true);
    pz::Utils::SentToBack();
}

void PzQuitWindow::Cancel() {
    Close(true);
}

}  // namespace screens
