#pragma once
// The in-house library's message dialog: a title, a text and one or two buttons. A button closes
// the dialog, then runs its callback. The first button is the confirm one; with a single button it
// sits in the middle.

#include <string>
#include <vector>

#include "engine/WeakRef.h"
#include "screens/dialogs/MsgBtnData.h"
#include "screens/dialogs/PzFloatDialog.h"

namespace engine {
class Text;
}

namespace screens {

class PzMessageDialog : public PzFloatDialog {
  public:
    static constexpr std::size_t kMaxButtons = 2;

    // Buttons past the second are dropped (logged); no button leaves the dialog to the back key.
    void SetMessage(const std::string& title, const std::string& text, std::vector<MsgBtnData> buttons);
    // What a tap on button `index` does.
    void Press(std::size_t index);

    [[nodiscard]] const std::vector<MsgBtnData>& buttons() const { return buttons_; }

    void InitWidgets() override;

  private:
    engine::WeakRef<engine::Text> title_;
    engine::WeakRef<engine::Text> text_;
    engine::WeakRef<engine::Node> buttonNodes_[kMaxButtons];
    engine::WeakRef<engine::Text> buttonLabels_[kMaxButtons];
    float buttonX_[kMaxButtons] = {};
    std::vector<MsgBtnData> buttons_;
};

}  // namespace screens
