#pragma once
// On screens wider than 9:16, spreads chosen elements sideways (buttons) or spreads and enlarges them
// (card slots), so fixed art fills a tablet. Acts once, when it is first enabled.

#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"

namespace engine {
class Node;
}

namespace screens {

class WideScreenAdaptation : public engine::Component {
  public:
    std::vector<engine::WeakRef<engine::Node>> buttonObjects;
    std::vector<engine::WeakRef<engine::Node>> slotObjects;

    // k = aspect / (9 / 16); nothing below or at 1.
    void Adapt(float aspect);

  protected:
    void OnEnable() override;

  private:
    bool done_ = false;
};

}  // namespace screens
