#pragma once
// Stretches a sprite made for 9:16 to fill the screen (optionally only its safe band), once, when it
// is first enabled: narrow screens grow it in height, wide ones in width.

#include <utility>

#include "engine/Component.h"
#include "engine/Screen.h"

namespace screens {

class FullScreenSprite : public engine::Component {
  public:
    static constexpr float kDesignRatio = 1.7777778f;  // 16:9
    static constexpr float kDesignHeight = 1280;
    static constexpr float kUnitsPerPixel = 100;  // sprites are placed in world units of 100 pixels

    bool matchHeight = true;
    bool matchSafeArea = true;

    void Fit(const engine::Screen& screen);
    // The safe band's bottom and top as fractions of the screen height (0 and 1 without it).
    [[nodiscard]] static std::pair<float, float> Band(const engine::Screen& screen, bool matchSafeArea);

  protected:
    void OnEnable() override;

  private:
    bool done_ = false;
};

}  // namespace screens
