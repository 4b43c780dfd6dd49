// Particle bursts read from JSON, emitted and simulated for a second.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "engine/anim/ParticleSystem.h"

// Input has to pass two gates, the bounded JSON parse and then LoadJson, before any frame runs;
// the app is built only once the parse succeeds, and a refusal at either gate is a normal end.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = engine::ParseJsonSafe(fuzz::Text(data, size));
    if (!document) return 0;
    engine::App app(fuzz::HeadlessOptions());
    auto* burst = app.CreateNode("Burst").AddComponent<engine::ParticleSystem>();
    if (!burst->LoadJson(*document)) return 0;
    burst->Play();
    app.StepFrames(30);
    // No Stop comes before this second Play, so it starts on whatever state the first 30 frames
    // left.
    burst->Play();
    app.StepFrames(30);
    burst->Stop();
    return 0;
}
