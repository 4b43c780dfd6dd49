#pragma once
// A throwaway generated folder for the renderer's tests: atlas "T" with a 4x4 white and a 4x4 blue
// frame, atlas "F" with a 6x6 nine-slice frame (a red ring two pixels wide around a green centre, borders
// of two), and the game's latin font.

#include <filesystem>

#include "engine/Math.h"

namespace engine {
class Node;
}

namespace testing_support {

void WriteRenderFixture(const std::filesystem::path& dir);

// A child of `parent` placed by its bottom-left corner at `r` (under a canvas of scale 1: screen pixels,
// y up).
engine::Node& Box(engine::Node& parent, const char* name, engine::Rect r);

}  // namespace testing_support
