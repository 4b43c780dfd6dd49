#pragma once
// A list cell with its content element; cells that show state override UpdateState.

#include "engine/Component.h"
#include "engine/WeakRef.h"

namespace engine {
class Node;
}

namespace screens {

class UIItem : public engine::Component {
  public:
    engine::WeakRef<engine::Node> mContent;

    virtual void UpdateState(bool /*show*/) {}
};

}  // namespace screens
