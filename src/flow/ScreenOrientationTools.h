#pragma once
// Conversions between the platform's orientations and the table's layout frame.

#include "flow/MyOrientation.h"

namespace engine {
struct Screen;
}

namespace flow {

class ScreenOrientationTools {
  public:
    [[nodiscard]] static MyOrientation ScreenOrientationToMyOrientation(ScreenOrientation so);
    [[nodiscard]] static bool IsSameLayout(ScreenOrientation leftSo, ScreenOrientation rightSo);
    // Face up, face down and the undetermined state give the undetermined screen orientation.
    [[nodiscard]] static ScreenOrientation DeviceOrientationToScreenOrientation(
        DeviceOrientation orientation);
    // On the desktop the window's aspect is the orientation.
    [[nodiscard]] static ScreenOrientation CurrentScreenOrientation(const engine::Screen& screen);
};

}  // namespace flow
