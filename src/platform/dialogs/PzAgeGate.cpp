/*
 * Runs the age dialog from opening to stored answer. ShowAgeGate skips the dialog when an age is
 * known, and otherwise fills in the link and callback before showing it. InitWidgets wires the
 * slider and buttons to the handlers; slider changes set the age, which decides whether Confirm is
 * enabled, and OnConfirm stores it and closes. Widgets are held by weak reference and tested
 * before use, so a template lacking one leaves that part idle.
 */
#include "platform/dialogs/PzAgeGate.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/App.h"
#include "engine/anim/Animation.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/core/PzLog.h"
#include "platform/rating/AgeGateController.h"
#include "screens/dialogs/UIButton.h"

namespace pz {

PzAgeGate* PzAgeGate::ShowAgeGate(engine::Node& parentTrans, const std::string& priacyUrl,
                                  Callback<> confirmCallback) {
    AgeGateController* ages = AgeGateController::Instance();
    // A stored 0 means no age has been given yet. The gate also opens when there is no controller
    // to ask.
    if (ages && ages->GetUserAge() != 0) {
        if (confirmCallback) confirmCallback();
        return nullptr;
    }
    auto* gate = Create<PzAgeGate>(parentTrans);
    if (!gate) return nullptr;
    gate->priacyUrl = priacyUrl;
    gate->afterCloseCallback = std::move(confirmCallback);
    gate->Show(true);
    return gate;
}

void PzAgeGate::InitWidgets() {
    if (auto* slider = FindWidget<engine::Slider>("uiSlider")) {
        uiSlider = slider->Weak<engine::Slider>();
        // The listener holds only a weak reference, so a change arriving after the gate is
        // destroyed does nothing.
        slider->onValueChanged.AddListener([self = Weak<PzAgeGate>()](float v) {
            if (auto* gate = self.Get()) gate->OnSliderChanged(v);
        });
        if (engine::Node* track = slider->node().Find("Background")) background_ = track->Weak();
    }
    if (auto* btn = FindWidget<screens::UIButton>("uiConfirmBtn"))
        uiConfirmBtn = btn->Weak<screens::UIButton>();
    if (auto* btn = FindWidget<screens::UIButton>("uiPriacyBtn"))
        uiPriacyBtn = btn->Weak<screens::UIButton>();
    if (auto* text = FindWidget<engine::Text>("uiAgeText")) uiAgeText = text->Weak<engine::Text>();
    if (auto* shake = node().GetComponentInChildren<engine::Animation>(true))
        uiShakeAni = shake->Weak<engine::Animation>();
    SetBtnOnClick(uiConfirmBtn.Get(), [self = Weak<PzAgeGate>()] {
        if (auto* gate = self.Get()) gate->OnConfirm();
    });
    SetBtnOnClick(uiPriacyBtn.Get(), [self = Weak<PzAgeGate>()] {
        if (auto* gate = self.Get()) gate->OnPrivacy();
    });
}

void PzAgeGate::Show(bool playAnim) {
    // Matches the age of 0 a new gate starts with, until the slider moves.
    if (screens::UIButton* confirm = uiConfirmBtn.Get()) confirm->interactable = false;
    if (engine::Text* text = uiAgeText.Get()) text->SetText("0");
    PzFloatDialog::Show(playAnim);
}

void PzAgeGate::OnSliderChanged(float value) {
    age = int(value * 100);  // toward zero: 0.004 is no age yet
    if (engine::Text* text = uiAgeText.Get()) text->SetText(std::to_string(age));
    if (screens::UIButton* confirm = uiConfirmBtn.Get()) confirm->interactable = age != 0;
}

void PzAgeGate::OnBackgroundClick(const engine::PointerEventData& eventData) {
    engine::Node* track = background_.Get();
    engine::Vector2 local;
    if (!track || !track->ScreenPointToLocalPoint(eventData.position, local)) return;
    PzLog::Debug(
        fmt::format("OnPointerClick evenData.position: ({:.1f}, {:.1f}), localPosition: ({:.1f}, {:.1f})",
                    eventData.position.x, eventData.position.y, local.x, local.y));
    // Clicks beyond the ends count as the ends. An x of 125 gives (125 + 250) / 500 = 0.75, which
    // OnSliderChanged reads as age 75.
    const float x = std::clamp(local.x, -kTrackHalfWidth, kTrackHalfWidth);
    if (engine::Slider* slider = uiSlider.Get())
        slider->SetValue((x + kTrackHalfWidth) / (2 * kTrackHalfWidth));
}

void PzAgeGate::OnPrivacy() {
    if (!priacyUrl.empty()) app().Service<engine::PlatformServices>().OpenURL(priacyUrl);
}

void PzAgeGate::OnConfirm() {
    if (age == 0) {
        if (engine::Animation* shake = uiShakeAni.Get()) {
            // Rewinding lets another press restart a shake that is still under way.
            if (shake->IsPlaying("Shake")) shake->Rewind();
            shake->Play("Shake");
        }
        return;
    }
    // Stored before closing, because the callback that runs on close may read the age.
    if (AgeGateController* ages = AgeGateController::Instance()) ages->SetUserAge(age);
    Close(true);
}

}  // namespace pz
