#pragma once
// The pixels of a software render target, and how two pictures of the same screen compare.

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/render/OffscreenTarget.h"

namespace screens_test {

using Pixels = std::vector<Uint32>;

inline Pixels Read(const engine::OffscreenTarget& target) {
    Pixels pixels(std::size_t(target.width()) * std::size_t(target.height()));
    SDL_RenderReadPixels(target.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         target.width() * 4);
    return pixels;
}

// Pixels whose colour differs by more than two levels in a channel. The screen's alpha is left out: no
// display shows it. Up to two levels is rounding: the sprite cache swaps a steadily faded picture for a
// faded copy, which SDL rounds a level apart, and when it does depends on what the renderer drew before
// (two renderers, or one drawing the same table twice, swap at different frames); a pop-up over the
// theme dialog blends that over a second shade. A stale picture is off by far more.
inline std::size_t ColoursDiffering(const Pixels& a, const Pixels& b) {
    const auto apart = [](Uint32 x, Uint32 y, int shift) {
        return std::abs(int((x >> shift) & 0xFF) - int((y >> shift) & 0xFF)) > 2;
    };
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += apart(a[i], b[i], 0) || apart(a[i], b[i], 8) || apart(a[i], b[i], 16) ? 1 : 0;
    return n;
}

}  // namespace screens_test
