#include "screens/dialogs/UITipNewSkinVideoGet.h"

#include "engine/ui/Image.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/UITipNewSkin.h"

namespace screens {

void UITipNewSkinVideoGet::InitWidgets() {
    if (auto* image = FindWidget<engine::Image>("themeImg")) themeImg = image->Weak<engine::Image>();
    SetBtnOnClick(FindWidget<UIButton>("BtnWatch"), [self = Weak<UITipNewSkinVideoGet>()] {
        if (UITipNewSkinVideoGet* tip = self.Get()) tip->BtnWatch();
    });
    uiFloatList = UITipNewSkin::OpenFloatingDialogs();
}

void UITipNewSkinVideoGet::SetThemeIndex(int index) {
    themeIndex = index;
    UITipNewSkin::ShowThumbnail(themeImg.Get(), index + 1);
}

void UITipNewSkinVideoGet::BtnWatch() {
    // The watch action runs once this offer has closed, so whatever it opens (the video, the notice,
    // the new-theme pop-up) opens over the theme dialog and hands the top back to it.
    afterCloseCallback = std::exchange(watchCallback, {});
    Close(true);
}

}  // namespace screens
