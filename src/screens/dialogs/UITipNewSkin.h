#pragma once
// The new-theme pop-up after an unlock: the theme's picture and a "use" button. Closed without using
// the theme while the theme dialog is open, it marks the theme new there.

#include <vector>

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Image;
}

namespace screens {

class UITipTheme;

class UITipNewSkin : public UIFloatDialog {
  public:
    int themeIndex = 0;
    engine::WeakRef<engine::Image> themeImg;
    bool isUseTheme = false;
    std::vector<engine::WeakRef<PzView>> uiFloatList;  // the floating dialogs open at creation

    void SetThemeIndex(int index);
    void UseTheme();
    void Close(bool playAnim) override;

    // Shows the pop-up picture of theme number `number` on `image`, or leaves it empty (logged).
    static void ShowThumbnail(engine::Image* image, int number);
    // The theme dialog when it was open as `openAtCreation` was taken and still is.
    [[nodiscard]] static UITipTheme* OpenThemeDialog(
        const std::vector<engine::WeakRef<PzView>>& openAtCreation);
    // The floating dialogs open now.
    [[nodiscard]] static std::vector<engine::WeakRef<PzView>> OpenFloatingDialogs();

  protected:
    void InitWidgets() override;
};

}  // namespace screens
