#pragma once
// A throwaway generated folder for the renderer's tests: atlas "T" with a 4x4 white and a 4x4 blue
// frame, atlas "F" with a 6x6 nine-slice frame (a red ring two pixels wide around a green centre, borders
// of two), and the game's latin font.

#include <filesystem>

namespace testing_support {

void WriteRenderFixture(const std::filesystem::path& dir);

}  // namespace testing_support
