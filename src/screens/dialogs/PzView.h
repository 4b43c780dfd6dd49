#pragma once
// Base of every screen and pop-up: the links between dialogs (the full-screen dialog it replaced or
// that replaced it, the floating dialogs open over it), the one-shot callbacks, the safe-area
// anchors and the back-key poll. Hooks are virtual so concrete dialogs refine show and close.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/WeakRef.h"
#include "platform/core/Callback.h"

namespace engine {
class Button;
}

namespace screens {

class PzView : public engine::Component {
  public:
    engine::WeakRef<PzView> parentDialog;
    engine::WeakRef<PzView> sonDialog;
    std::vector<engine::WeakRef<PzView>> floatSonDialog;
    pz::Callback<> JumpToCallback;
    pz::Callback<> beforeShowCallback;
    pz::Callback<> afterShowCallback;
    pz::Callback<> afterCloseCallback;
    pz::Callback<> afterJumpToCallback;
    bool isAdaptive = false;

    virtual void SignInFloatParentDialog(PzView& parent);
    virtual void SignInFloatSonDialog(PzView& floatson);
    virtual void SignOutFloatSonDialog(PzView& floatson);
    virtual void MakeRelationship();
    virtual void AdaptiveScreen();
    virtual void Show(bool playAnim);
    virtual void BeforeShow() {}
    virtual void AfterShow() {}
    virtual void Close(bool playAnim);
    virtual void DoAfterClose();
    virtual void AfterClose() {}
    virtual void BackKey();
    virtual void JumpTo(PzView& targetdialog);
    virtual void CloseToJump(bool playAnim);
    virtual void DoCloseToJump();
    virtual void DoClose();
    virtual void InitWidgets() {}

    [[nodiscard]] bool GetDialogActiveSelf() const;
    [[nodiscard]] bool IsShow() const { return GetDialogActiveSelf(); }
    void SetSonDialog(PzView& son);
    [[nodiscard]] std::vector<PzView*> GetFloatSonDialog() const;
    void ClearFloatSonDialog() { floatSonDialog.clear(); }
    // Adds the listener only when the button is there (a template may lack a widget).
    static void SetBtnOnClick(engine::Button* btn, pz::Callback<> onclick);

    // Runs a one-shot callback and clears it first, so it may set itself again.
    static void RunOnce(pz::Callback<>& callback);

  protected:
    void Awake() override { InitWidgets(); }
    void Update() override;
    // The before-show step: the callback at once, the hook one frame later.
    void BeforeShowStep();
    // The after-show step: the callback at once, the hook one frame later.
    void AfterShowStep();
    // Opens over whatever dialog is on top and becomes the top itself.
    void MakeFloatRelationship(engine::WeakRef<PzView>& floatParent);
    // The bookkeeping of a floating dialog that has closed: the top goes back to its parent.
    void SignOutOfFloatParent(engine::WeakRef<PzView>& floatParent);
    // A widget of the dialog's template by node name, anywhere below the dialog.
    [[nodiscard]] engine::Node* FindWidget(std::string_view name) const { return node().FindDeep(name); }
    template <class T>
    [[nodiscard]] T* FindWidget(std::string_view name) const {
        engine::Node* found = FindWidget(name);
        return found ? found->GetComponent<T>() : nullptr;
    }

  private:
    engine::Routine CallNextFrame(void (PzView::*hook)());
};

}  // namespace screens
