// A downloaded promotion picture: its header is read before anything is decoded, and only a picture
// whose declared size is within bounds reaches the decoder.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/render/ImageDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    engine::ImageDecoder::InitOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto info = engine::ImageDecoder::Inspect(bytes, why);
    if (info && (info->width <= 0 || info->height <= 0 || info->width > engine::ImageDecoder::kMaxSide ||
                 info->height > engine::ImageDecoder::kMaxSide))
        __builtin_trap();
    const auto surface = engine::ImageDecoder::Decode(bytes, why);
    if (surface && (!info || surface->w != info->width || surface->h != info->height)) __builtin_trap();
    return 0;
}
