#pragma once
// A pop-up of the in-house library (quit window, notices): opens over the dialog on top like the
// game's pop-ups but never animates.

#include <string>

#include "platform/core/TypeName.h"
#include "screens/dialogs/DialogTemplate.h"
#include "screens/dialogs/PzView.h"

namespace screens {

class PzFloatDialog : public PzView {
  public:
    engine::WeakRef<PzView> floatParentDialog;

    template <class T>
    static T* Create(engine::Node& parent, const std::string& name = {}) {
        return DialogTemplate::Create<T>(parent, name, pz::ShortTypeName<T>());
    }

    void SignInFloatParentDialog(PzView& parent) override;
    void MakeRelationship() override;
    void AdaptiveScreen() override {}
    void Show(bool playAnim) override;
    void DoAfterClose() override;
    void DoCloseToJump() override;
};

}  // namespace screens
