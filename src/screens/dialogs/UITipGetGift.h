#pragma once
// A gift of coins received: shows the amount and passes it to the statistics. The back key does
// not close it; its button does.

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Text;
}

namespace screens {

class UITipGetGift : public UIFloatDialog {
  public:
    static constexpr const char* kGiftClip = "ui_getgift";

    engine::WeakRef<engine::Text> giftNumText;

    void SetGiftText(int coin);
    void SetCloseCallback(pz::Callback<> cb) { afterCloseCallback = std::move(cb); }

    void InitWidgets() override;
    void Show(bool playAnim) override;
    void BackKey() override {}
};

}  // namespace screens
