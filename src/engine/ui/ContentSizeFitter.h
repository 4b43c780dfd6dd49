#pragma once
// Beside a layout group: grows or shrinks the node to what its children need, so a scroll list's
// content is as long as its rows.

#include "engine/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
