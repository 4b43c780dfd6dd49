/*
 * Shows the picture of the first daily theme and offers a play button that closes the pop-up, then
 * starts a normal game if none was in progress.
 */
#include "screens/dialogs/UITipDailyGift.h"

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/dialogs/UITipWin.h"

namespace screens {

void UITipDailyGift::InitWidgets() {
    UIFloatDialog::InitWidgets();
    if (auto* image = FindWidget<engine::Image>("imgTheme")) imgTheme = image->Weak<engine::Image>();
    SetBtnOnClick(FindWidget<engine::Button>("BtnPlay"), [self = Weak<UITipDailyGift>()] {
        if (UITipDailyGift* dialog = self.Get()) dialog->BtnPlay();
    });
}

void UITipDailyGift::Init() {
    UIControl* router = UIControl::gUIControl();
    engine::Image* image = imgTheme.Get();
    // The empty-list test must come before front() below, which needs at least one element.
    if (!router || !image || router->dailyThemeList.empty()) return;
    // Without a thumbnail name the image keeps its present sprite.
    if (std::string name = UITipWin::ThumbnailName(router->dailyThemeList.front()); !name.empty())
        image->SetSprite(name);
}

void UITipDailyGift::BtnPlay() {
    UIGame* game = UIGame::gInstance();
    // During a game the button only closes the pop-up, leaving that game and its mode alone.
    if (game && !game->isPlayingGame) {
        game->gameMode = data::Define::GameMode::normal;
        game->RefreshModeText();
        afterCloseCallback = [] {
            if (UIGame* g = UIGame::gInstance()) g->StartGame();
        };
    }
    Close(true);
}

}  // namespace screens
