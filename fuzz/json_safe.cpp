// The bounded JSON parser every stored record and downloaded document goes through.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/JsonSafe.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::Text(data, size);
    std::string error;
    // Tight limits as well as the defaults, so the size and depth refusals are reached too.
    (void)engine::ParseJsonSafe(text, 256, 4, &error);
    const auto document = engine::ParseJsonSafe(text, engine::kJsonMaxBytes, engine::kJsonMaxDepth, &error);
    if (!document) return 0;
    // What was read must write back and read again: records are stored this way.
    const auto written = engine::DumpJsonSafe(*document, &error);
    if (!written) return 0;
    if (engine::ParseJsonSafe(*written) != document) __builtin_trap();
    return 0;
}
