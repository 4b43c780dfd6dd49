#pragma once
// Asks once for the player's consent. The ad library opens it (Open) while the stored record says it
// was never shown; showing it records that, and Agree or Disagree store the answer and close.

#include "engine/WeakRef.h"
#include "screens/dialogs/PzFloatDialog.h"

namespace engine {
class ScrollRect;
}
namespace screens {
class UIButton;
}

namespace pz {

class UIGDPRConfirmDialog : public screens::PzFloatDialog {
  public:
    engine::WeakRef<engine::ScrollRect> mScrollList;
    engine::WeakRef<screens::UIButton> mDisagreeBtn;
    engine::WeakRef<screens::UIButton> mAgreeBtn;

    // Opens the dialog under `canvas` (the ad canvas when none) unless it was shown before; answers it
    // when opened. What the ad library's ShowGDPRDialog calls.
    static UIGDPRConfirmDialog* Open(engine::Node* canvas);

    void InitWidgets() override;
    void AfterShow() override;
    void Disagree();
    void Agree();

  private:
    void Answer(bool agree);
};

}  // namespace pz
