/*
 * Presents one theme by its index and applies it when the player presses the use button. UseTheme
 * stores the choice, changes the background and the card skin, then leaves through Close. Close
 * reads isUseTheme to tell a theme taken from one passed over, which it marks in the theme dialog.
 */
#include "screens/dialogs/UITipNewSkin.h"

#include "data/DataSetting.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/UISpritePool.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/UITipTheme.h"

namespace screens {

void UITipNewSkin::InitWidgets() {
    if (auto* image = FindWidget<engine::Image>("themeImg")) themeImg = image->Weak<engine::Image>();
    SetBtnOnClick(FindWidget<UIButton>("BtnUse"), [self = Weak<UITipNewSkin>()] {
        if (UITipNewSkin* tip = self.Get()) tip->UseTheme();
    });
    // Taken once here, so a dialog opened later is not in the list.
    uiFloatList = OpenFloatingDialogs();
}

std::vector<engine::WeakRef<PzView>> UITipNewSkin::OpenFloatingDialogs() {
    std::vector<engine::WeakRef<PzView>> open;
    if (const UIControl* router = UIControl::gUIControl())
        for (PzView* view : router->OpenDialogsUnder("CanvasFloat")) open.push_back(view->Weak<PzView>());
    return open;
}

// Being active is not enough: the dialog must also be in the list. Entries whose dialog is gone
// give null and cannot match, since theme is not null by then.
UITipTheme* UITipNewSkin::OpenThemeDialog(const std::vector<engine::WeakRef<PzView>>& openAtCreation) {
    const UIControl* router = UIControl::gUIControl();
    auto* theme = router ? dynamic_cast<UITipTheme*>(router->uiTipTheme.Get()) : nullptr;
    if (!theme || !theme->isActiveAndEnabled()) return nullptr;
    for (const auto& ref : openAtCreation)
        if (ref.Get() == theme) return theme;
    return nullptr;
}

void UITipNewSkin::ShowThumbnail(engine::Image* image, int number) {
    if (!image) return;
    const std::string name = UISpritePool::ThumbnailSpriteName(number);
    const UISpritePool* pool = UISpritePool::Instance();
    if (pool && pool->GetUISpriteByName(name))
        image->SetSprite(UISpritePool::UI_ATLAS, name);
    else
        image->ClearSprite();
}

// Indexes count from 0 and thumbnails from 1, so index 4 shows thumbnail 5.
void UITipNewSkin::SetThemeIndex(int index) {
    themeIndex = index;
    ShowThumbnail(themeImg.Get(), index + 1);
}

void UITipNewSkin::UseTheme() {
    UIControl* router = UIControl::gUIControl();
    // A bad index returns before anything is stored and leaves the pop-up open.
    if (!router || themeIndex < 0 || themeIndex >= int(router->themeList.size())) return;
    if (auto* setting = data::DataSetting::Instance()) setting->SetTheme(themeIndex);
    router->SetThemeBg(router->themeList[std::size_t(themeIndex)][2]);
    UIGame* game = router->uiGame.Get();
    if (game) game->SetCardSkin();
    if (UITipTheme* theme = OpenThemeDialog(uiFloatList))
        theme->SetOneItemUse(themeIndex);
    else if (game)
        game->SetCardSkin();
    // Must be set before Close, which would otherwise mark the theme as new.
    isUseTheme = true;
    Close(true);
}

void UITipNewSkin::Close(bool playAnim) {
    if (!isUseTheme)
        if (UITipTheme* theme = OpenThemeDialog(uiFloatList)) theme->SetOneThemeNew(themeIndex);
    isUseTheme = false;
    UIFloatDialog::Close(playAnim);
}

}  // namespace screens
