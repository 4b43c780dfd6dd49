#pragma once
// The offer when no move is left: the magic wand (after a rewarded video, or taken at once), a new
// game, or back to the table.

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace screens {

class UIButton;

class UITipNoMoreMove : public UIFloatDialog {
  public:
    engine::WeakRef<UIButton> videoGetButton, useGetButton, closeButton, newGameButton;
    // A buried card can be lifted home.
    bool canUseMagicWand = false;

    void OnVideoUseClick();
    void OnUseClick();
    void OnNewGameClick();
    void OnCancelClick();

    void InitWidgets() override;
    void BeforeShow() override;

  private:
    void OnVideoEnd(bool finished);
};

}  // namespace screens
