#pragma once
// The self-promotion gift icon a dialog may carry (the options, the win screen). The ad library sits
// beside the screens and supplies the component; a dialog only asks it to show its icon.

#include "engine/Component.h"

namespace screens {

class AdIcon : public engine::Component {
  public:
    // Looks for a campaign to promote and shows its icon; hidden when there is none.
    virtual void ShowAdIcon() = 0;
    virtual void HideIcon() = 0;

    // The icon on `node`, when the node is there and carries one.
    [[nodiscard]] static AdIcon* On(engine::Node* node);
};

}  // namespace screens
