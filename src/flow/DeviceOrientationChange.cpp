/*
 * Polls the screen from a routine that Start launches and that runs until isAlive is cleared. A
 * changed value is stored before its receivers are called, so they already read the new one.
 */
#include "flow/DeviceOrientationChange.h"

#include "engine/App.h"
#include "flow/ScreenOrientationTools.h"

namespace flow {

namespace {

bool IsDetermined(DeviceOrientation orientation) {
    return ScreenOrientationTools::DeviceOrientationToScreenOrientation(orientation) !=
           ScreenOrientation::Unknown;
}

}  // namespace

void DeviceOrientationChange::Start() {
    lockOrientation = false;
    // Set before the routine starts, since its loop ends as soon as this is false.
    isAlive = true;
    orientation = CurrentDeviceOrientation();
    StartRoutine(CheckForChange());
}

DeviceOrientation DeviceOrientationChange::CurrentDeviceOrientation() const {
    if (readDeviceOrientation) return readDeviceOrientation();
    return static_cast<DeviceOrientation>(ScreenOrientationTools::CurrentScreenOrientation(app().screen()));
}

engine::Vector2 DeviceOrientationChange::ScreenSize() const {
    const auto& screen = app().screen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

void DeviceOrientationChange::Fire(const Event& event) {
    for (const auto& receiver : event)
        if (receiver) receiver();
}

engine::Routine DeviceOrientationChange::CheckForChange() {
    resolution = ScreenSize();
    while (isAlive) {
        // The lock holds back size changes only. The old resolution stays stored, so a size that
        // still differs is reported on the first pass after unlocking.
        if (!lockOrientation) {
            const engine::Vector2 size = ScreenSize();
            if (size.x != resolution.x || size.y != resolution.y) {
                resolution = size;
                Fire(OnResolutionChange);
            }
        }
        const DeviceOrientation now = CurrentDeviceOrientation();
        // A reading without a matching screen orientation is skipped: portrait, undetermined,
        // portrait again fires nothing.
        if (IsDetermined(now) && now != orientation) {
            orientation = now;
            Fire(OnOrientationChange);
        }
        co_await engine::Wait(CheckDelay);
    }
}

}  // namespace flow
