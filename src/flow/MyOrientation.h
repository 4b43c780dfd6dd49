#pragma once
// The table's layout frame, and the screen and device orientations it is read from (numbered as the
// platform numbers them).

namespace flow {

enum class MyOrientation { Portrait = 0, Landscape = 1, Auto = 2 };

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};

enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

}  // namespace flow
