#include "screens/dialogs/PzQuitWindow.h"

#include "engine/App.h"
#include "engine/platform/PlatformServices.h"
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
    engine::App& game = app();
    Close(true);
    game.Service<engine::PlatformServices>().MoveToBack();
}

void PzQuitWindow::Cancel() {
    Close(true);
}

}  // namespace screens
