#pragma once
// Asks the player's age with a slider from 0 to 100 before anything needs it. Confirm stores the age
// and closes, which runs the caller's callback; confirming 0 shakes the dialog instead. A click on
// the slider's track jumps it there. Offered to the host: this game does not open it itself.
//
//   PzAgeGate::ShowAgeGate(canvas, "https://example.com/privacy", [] { StartAds(); });

#include <string>

#include "engine/WeakRef.h"
#include "engine/input/PointerEventData.h"
#include "platform/core/Callback.h"
#include "screens/dialogs/PzFloatDialog.h"

namespace engine {
class Animation;
class Slider;
class Text;
}  // namespace engine
namespace screens {
class UIButton;
}

namespace pz {

class PzAgeGate : public screens::PzFloatDialog {
  public:
    static constexpr float kTrackHalfWidth = 250;  // the track spans -250 .. 250 in its own space

    engine::WeakRef<engine::Slider> uiSlider;
    engine::WeakRef<screens::UIButton> uiConfirmBtn;
    engine::WeakRef<screens::UIButton> uiPriacyBtn;
    engine::WeakRef<engine::Text> uiAgeText;
    engine::WeakRef<engine::Animation> uiShakeAni;
    std::string priacyUrl;
    int age = 0;

    // Runs the callback at once when an age is stored; otherwise opens the gate under `parentTrans`
    // and runs it when the gate closes. Answers the gate when one opened.
    static PzAgeGate* ShowAgeGate(engine::Node& parentTrans, const std::string& priacyUrl,
                                  Callback<> confirmCallback);

    void InitWidgets() override;
    void Show(bool playAnim) override;
    void OnSliderChanged(float value);
    // A click on the track: the slider jumps to the clicked place.
    void OnBackgroundClick(const engine::PointerEventData& eventData);
    void OnPrivacy();
    void OnConfirm();

  private:
    engine::WeakRef<engine::Node> background_;
};

}  // namespace pz
