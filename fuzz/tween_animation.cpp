// Tween pieces read from JSON (the dialogs' appearance), played forwards and backwards on a node.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = engine::ParseJsonSafe(fuzz::Text(data, size));
    // Input that does not parse ends the run before an app is built.
    if (!document) return 0;
    engine::App app(fuzz::HeadlessOptions());
    engine::Node& node = app.CreateNode("Dialog");
    node.AddComponent<engine::Image>("", "panel");
    node.AddComponent<engine::CanvasGroup>();
    auto* piece = node.AddComponent<engine::TweenAnimation>();
    if (!piece->LoadJson(*document)) return 0;
    // The frames between the calls let each control act on a piece that has already been stepped:
    // 20 frames forwards, 20 after the reversal, 5 after the restart and 1 after the kill.
    app.StepFrames(20);
    (void)piece->GetDuration();
    piece->DOPlayBackwards();
    app.StepFrames(20);
    piece->DORestart();
    app.StepFrames(5);
    piece->DOKill();
    app.StepFrames(1);
    return 0;
}
