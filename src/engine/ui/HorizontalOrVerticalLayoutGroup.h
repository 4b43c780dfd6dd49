#pragma once
// Places the children one after another along one axis, each keeping its own size, with `spacing`
// between them; on the other axis each is aligned inside the padded rect.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;

    [[nodiscard]] Vector2 PreferredSize() const override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Layout() override;

  private:
    bool vertical_;
};

}  // namespace engine
