#pragma once
// The offer to unlock a theme by watching a rewarded video: the theme's picture and a watch button.

#include <vector>

#include "engine/WeakRef.h"
#include "platform/core/Callback.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Image;
}

namespace screens {

class UITipNewSkinVideoGet : public UIFloatDialog {
  public:
    int themeIndex = 0;
    engine::WeakRef<engine::Image> themeImg;
    pz::Callback<> watchCallback;
    std::vector<engine::WeakRef<PzView>> uiFloatList;

    void SetThemeIndex(int index);
    void BtnWatch();

  protected:
    void InitWidgets() override;
};

}  // namespace screens
