#pragma once
// The pop-up of the first launch on a new day: today's challenge, with the thumbnail of the next
// daily theme to be won; its play button starts a normal game when none is being played.

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Image;
}

namespace screens {

class UITipDailyGift : public UIFloatDialog {
  public:
    engine::WeakRef<engine::Image> imgTheme;

    void Init();
    void BtnPlay();

    void InitWidgets() override;
};

}  // namespace screens
