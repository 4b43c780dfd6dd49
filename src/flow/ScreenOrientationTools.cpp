/*
 * Reduces screen orientations to landscape or not, and derives them from the device or the window.
 */
#include "flow/ScreenOrientationTools.h"

#include "engine/Screen.h"

namespace flow {

namespace {

bool IsLandscape(ScreenOrientation so) {
    return so == ScreenOrientation::LandscapeLeft || so == ScreenOrientation::LandscapeRight;
}

}  // namespace

MyOrientation ScreenOrientationTools::ScreenOrientationToMyOrientation(ScreenOrientation so) {
    // Unknown and upside-down portrait both count as portrait.
    return IsLandscape(so) ? MyOrientation::Landscape : MyOrientation::Portrait;
}

bool ScreenOrientationTools::IsSameLayout(ScreenOrientation leftSo, ScreenOrientation rightSo) {
    return IsLandscape(leftSo) == IsLandscape(rightSo);
}

ScreenOrientation ScreenOrientationTools::DeviceOrientationToScreenOrientation(
    DeviceOrientation orientation) {
    const int value = static_cast<int>(orientation);
    // Values 1 to 4 mean the same in both enums, so a cast is enough; FaceUp, 5, becomes Unknown.
    return value >= 1 && value <= 4 ? static_cast<ScreenOrientation>(value) : ScreenOrientation::Unknown;
}

ScreenOrientation ScreenOrientationTools::CurrentScreenOrientation(const engine::Screen& screen) {
    // A wide window is reported as LandscapeLeft, never LandscapeRight.
    return screen.isLandscape() ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

}  // namespace flow
