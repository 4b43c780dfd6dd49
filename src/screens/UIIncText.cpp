#include "screens/UIIncText.h"

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace screens {

void UIIncText::Awake() {
    Show(0);
}

void UIIncText::StartCount(float seconds) {
    duration = seconds;
    ticker = 0;
    start = true;
    Show(0);
}

void UIIncText::ResetValue() {
    start = false;
    ticker = 0;
    Show(0);
}

void UIIncText::FixedUpdate() {
    Tick(engine::Clock::kFixedDeltaTime);
    // A slow count may show the same number for many steps; a window asleep on a still screen must
    // still run them.
    if (start) app().RequestFrameIn(engine::Clock::kFixedDeltaTime);
}

void UIIncText::Tick(float dt) {
    if (!start) return;
    ticker += dt;
    if (ticker >= duration) {
        ticker = duration;
        start = false;
        Show(targetValue);
        return;
    }
    // Truncated, so the exact target only ever shows at the end.
    Show(int(double(ticker) / double(duration) * double(targetValue)));
}

std::string UIIncText::Format(int value) const {
    if (textType == Types::time) {
        // A negative time is no time; never "-1:-5".
        const int seconds = value < 0 ? 0 : value;
        return fmt::format("{0:02d}:{1:02d}", seconds / 60, seconds % 60);
    }
    return std::to_string(value);
}

void UIIncText::Show(int value) {
    currentValue = value;
    if (auto* text = node().GetComponent<engine::Text>()) text->SetText(Format(value));
}

}  // namespace screens
