#pragma once
// Memory for large pictures, touched ahead of time off the main thread. On the software renderer a
// texture is plain memory that SDL allocates and clears when the texture is made: for an atlas page of
// 13 MB, the first touch of its 3,000 fresh memory pages takes the main thread about 12 ms, most of a
// frame, while copying the pixels in takes 2. So a worker that has decoded a page also touches a block
// of the size its texture will need, and SDL's allocator (installed once, before SDL starts) hands that
// block out when the texture asks for about that much. Any other request is served as usual.

#include <cstddef>

namespace engine {

class PixelMemory {
  public:
    // SDL's allocator routed through here; once, before anything of SDL runs. Without it, TouchAhead
    // does nothing.
    static void Install();
    [[nodiscard]] static bool installed();
    // Safe from any thread: a block of at least `bytes`, touched now, for the next request of about that
    // size. Only a few wait at a time; the oldest goes first.
    static void TouchAhead(std::size_t bytes);
    // Blocks handed out so far, for tests and the benchmark report.
    [[nodiscard]] static std::size_t handedOut();
    // Requests at least this large may be served from a touched block.
    static constexpr std::size_t kLarge = std::size_t(1) << 20;
};

}  // namespace engine
