#pragma once
// One theme in the theme dialog's list: its thumbnail and one of three looks: locked (with the way to
// unlock it), owned (with the "use" button) or in use; and a "new" badge for a theme not yet looked
// at. Both buttons hand the theme index to the dialog.

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "platform/core/Callback.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace screens {

class UIThemeItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UIThemeItem";

    engine::WeakRef<engine::Node> Lock;
    engine::WeakRef<engine::Node> UnLock;
    engine::WeakRef<engine::Node> InUse;
    engine::WeakRef<engine::Node> bgParent;
    engine::WeakRef<engine::Text> costText;
    engine::WeakRef<engine::Node> mTextCost;
    engine::WeakRef<engine::Node> mTextLogin;
    engine::WeakRef<engine::Node> mTextDaily;
    engine::WeakRef<engine::Node> mNew;
    pz::Callback<int> callback1;  // use
    pz::Callback<int> callback2;  // unlock
    int rank = 0;

    // Builds the item from its template under `parent`; a hidden theme's item stays inactive and
    // bare. None when the template is missing.
    static UIThemeItem* Create(engine::Node& parent, int rank, pz::Callback<int> cbclick1,
                               pz::Callback<int> cbclick2, bool isShow);
    // Puts the thumbnail in place and shows the caption of the theme's unlock method.
    void InitItem();
    // The buttons: the locked look's and the owned look's.
    void Unlock();
    void UseIt();

    void SetLocked(bool locked);
    void SetInUse(bool inUse);
    void SetNew(bool isNew);
    [[nodiscard]] bool IsLocked() const;
    [[nodiscard]] bool IsInUse() const;
    [[nodiscard]] bool IsNew() const;

  protected:
    void Awake() override;

  private:
    void FindWidgets();
    void BindButtons();
    // A shown badge goes and the theme leaves the settings' new list.
    void ClearNew();
};

}  // namespace screens
