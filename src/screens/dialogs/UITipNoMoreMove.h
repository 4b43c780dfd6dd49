#pragma once
// The offer when no move is left: the magic wand (after a rewarded video, or taken at once), a new
// game, or back to the table. With the winnable check on it also opens as soon as the game is proven
// lost, and offers to undo back to the last position proven winnable.

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace screens {

class UIButton;

class UITipNoMoreMove : public UIFloatDialog {
  public:
    // Room the way back takes below the other buttons, in reference units.
    static constexpr float kRewindRowHeight = 110;

    engine::WeakRef<UIButton> videoGetButton, useGetButton, closeButton, newGameButton, rewindButton;
    // A buried card can be lifted home.
    bool canUseMagicWand = false;
    // An earlier position of the undo history is proven winnable.
    bool canRewind = false;
    // Opened because the solver proved the game lost, not because the table is stuck.
    bool provenLost = false;

    void OnVideoUseClick();
    void OnUseClick();
    void OnNewGameClick();
    void OnCancelClick();
    void OnRewindClick();

    void InitWidgets() override;
    void BeforeShow() override;

  private:
    void OnVideoEnd(bool finished);
};

}  // namespace screens
