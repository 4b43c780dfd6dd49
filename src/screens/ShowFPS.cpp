/*
 * Averages the frame rate over stretches just longer than f_UpdateInterval and writes it into a
 * text created on its own node.
 */
#include "screens/ShowFPS.h"

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace screens {

void ShowFPS::Awake() {
    // Drawn in the rectangle (100, 100, 1000, 1000) from the top left, at size 60.
    node().SetAnchors({0, 1}, {0, 1});
    node().SetPivot({0, 1});
    node().SetAnchoredPosition({100, -100});
    node().SetSizeDelta({1000, 1000});
    text_ = node().AddComponent<engine::Text>("FPS:0.00");
    text_->fontSize = 60;
    text_->alignment = engine::Text::Align::UpperLeft;
    text_->SetColor({1, 0.92f, 0.016f, 1});
}

void ShowFPS::Start() {
    f_LastInterval = Now();
    i_Frames = 0;
}

float ShowFPS::Now() const {
    return float(app().clock().time());
}

// The stretch ends on the first frame past the interval and is divided by the time really elapsed:
// 31 frames in 0.517 s give about 60.
bool ShowFPS::CountFrame(float now) {
    ++i_Frames;
    if (now <= f_LastInterval + f_UpdateInterval) return false;
    f_Fps = float(i_Frames) / (now - f_LastInterval);
    i_Frames = 0;
    f_LastInterval = now;
    return true;
}

void ShowFPS::Update() {
    if (CountFrame(Now()) && text_) text_->SetText(fmt::format("FPS:{:.2f}", f_Fps));
}

}  // namespace screens
