// The frame table of a sprite atlas ("<atlas>.json" beside its pages).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/resources/SpriteAtlas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto atlas = engine::SpriteAtlas::Parse(fuzz::Text(data, size), "fuzz");
    // The renderer trusts every frame to lie on an existing page.
    for (const auto& [name, frame] : atlas.frames()) {
        if (atlas.Find(name) != &frame) __builtin_trap();
        if (frame.page < 0 || static_cast<std::size_t>(frame.page) >= atlas.pages().size()) __builtin_trap();
        const auto& page = atlas.pages()[static_cast<std::size_t>(frame.page)];
        if (frame.x < 0 || frame.y < 0 || frame.w <= 0 || frame.h <= 0 || frame.x + frame.w > page.width ||
            frame.y + frame.h > page.height)
            __builtin_trap();
    }
    return 0;
}
