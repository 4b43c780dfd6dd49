/*
 * Looks up the template's widgets, then fills them for each message and routes a button tap to the
 * data stored at the same index. InitWidgets has to run before SetMessage, since it fills the weak
 * references and the resting x of each button that SetMessage relies on. Widgets the template
 * lacks are skipped.
 */
#include "screens/dialogs/PzMessageDialog.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/WidgetRef.h"

namespace screens {
namespace {

constexpr const char* kButtonNames[PzMessageDialog::kMaxButtons] = {"Btn0", "Btn1"};

}  // namespace

void PzMessageDialog::InitWidgets() {
    if (engine::Node* header = FindWidget("Header"))
        if (engine::Node* title = header->FindDeep("Title"))
            title_ = WeakOf(title->GetComponent<engine::Text>());
    text_ = WeakOf(FindWidget<engine::Text>("Detail"));
    for (std::size_t i = 0; i < kMaxButtons; ++i) {
        engine::Node* button = FindWidget(kButtonNames[i]);
        if (!button) continue;
        buttonNodes_[i] = button->Weak();
        // Kept because SetMessage moves a lone button to x 0, and a later message with two must
        // put it back.
        buttonX_[i] = button->anchoredPosition().x;
        if (engine::Node* label = button->FindDeep("Label"))
            buttonLabels_[i] = WeakOf(label->GetComponent<engine::Text>());
        // The listener holds an index rather than the button's data, so it serves whichever
        // message is set at the time of the tap.
        SetBtnOnClick(button->GetComponent<UIButton>(), [self = Weak<PzMessageDialog>(), i] {
            if (PzMessageDialog* dialog = self.Get()) dialog->Press(i);
        });
    }
}

void PzMessageDialog::SetMessage(const std::string& title, const std::string& text,
                                 std::vector<MsgBtnData> buttons) {
    if (buttons.size() > kMaxButtons) {
        engine::Log::Warning("PzMessageDialog: " + std::to_string(buttons.size()) + " buttons, only " +
                             std::to_string(kMaxButtons) + " are shown");
        buttons.resize(kMaxButtons);
    }
    buttons_ = std::move(buttons);
    SetText(title_, title);
    SetText(text_, text);
    for (std::size_t i = 0; i < kMaxButtons; ++i) {
        engine::Node* node = buttonNodes_[i].Get();
        if (!node) continue;
        const bool used = i < buttons_.size();
        node->SetActive(used);
        if (!used) continue;
        SetText(buttonLabels_[i], buttons_[i].text);
        // A lone button stands in the middle rather than on its side.
        const float x = buttons_.size() == 1 ? 0.f : buttonX_[i];
        node->SetAnchoredPosition({x, node->anchoredPosition().y});
    }
}

void PzMessageDialog::Press(std::size_t index) {
    // A tap on a button without data does nothing; the dialog stays open.
    if (index >= buttons_.size()) return;
    // Closing destroys the dialog, so the button's data leaves it first.
    const MsgBtnData pressed = buttons_[index];
    // Closing first makes the parent the top dialog again before the callback gets a chance to
    // open another one.
    Close(true);
    pressed.SefeCallback();
}

}  // namespace screens
