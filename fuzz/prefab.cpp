// UI templates: PrefabLoader::InstantiateFromText on a headless app, then a few frames so the built
// components start, lay out and update.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/App.h"
#include "engine/resources/PrefabLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::App app(fuzz::HeadlessOptions());
    auto& loader = app.Service<engine::PrefabLoader>();
    engine::Node* root = loader.InstantiateFromText(fuzz::Text(data, size), "Prefabs/Fuzz");
    if (!root) return 0;
    app.StepFrames(3);
    // A second copy under the first: names and references must resolve within each copy.
    loader.InstantiateFromText(fuzz::Text(data, size), "Prefabs/Fuzz", root);
    app.StepFrames(2);
    return 0;
}
