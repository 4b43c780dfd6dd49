#pragma once
// Watches the screen size and the device orientation every 0.15 s and tells its receivers when
// either changed. On the desktop the device orientation follows the window's aspect.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "flow/MyOrientation.h"

namespace flow {

class DeviceOrientationChange : public engine::Component {
  public:
    using Event = std::vector<std::function<void()>>;

    Event OnResolutionChange;
    Event OnOrientationChange;
    static constexpr float CheckDelay = 0.15f;
    bool lockOrientation = false;
    engine::Vector2 resolution;
    DeviceOrientation orientation = DeviceOrientation::Unknown;
    bool isAlive = false;

    // Where the device orientation is read; the phone layer plugs its sensor in here.
    std::function<DeviceOrientation()> readDeviceOrientation;

  protected:
    void Start() override;
    void OnDestroy() override { isAlive = false; }

  private:
    [[nodiscard]] DeviceOrientation CurrentDeviceOrientation() const;
    [[nodiscard]] engine::Vector2 ScreenSize() const;
    engine::Routine CheckForChange();
    static void Fire(const Event& event);
};

}  // namespace flow
