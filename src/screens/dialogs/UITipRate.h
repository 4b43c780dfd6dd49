#pragma once
// The rating prompt after a win: five stars, each sending its rating to the rating controller. The
// win dialog follows however the prompt closes.

#include <vector>

#include "engine/WeakRef.h"
#include "screens/dialogs/UIFloatDialog.h"

namespace engine {
class Toggle;
}

namespace screens {

class UITipRate : public UIFloatDialog {
  public:
    static constexpr std::size_t kStars = 5;

    // StarOne ... StarFive.
    std::vector<engine::WeakRef<engine::Toggle>> mStars;
    bool init = false;
    pz::Callback<> onClickCallback;

    void SetClickCallback(pz::Callback<> cb) { onClickCallback = std::move(cb); }
    // Star k (1 ... 5) was turned on or off.
    void Star(int k, bool isOn);
    void CloseDialog();

    void InitWidgets() override;
    void Show(bool playAnim) override;

  private:
    // Star k listens to toggle k - 1, only when the list holds exactly five.
    void InitStars();
};

}  // namespace screens
