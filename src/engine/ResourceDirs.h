#pragma once
// Where the packaged assets and the generated art and sounds are found when no folder is given.
// An installed game keeps them at a fixed place relative to its binary (<prefix>/bin/solitaire and
// <prefix>/share/solitaire/...), so a package unpacked anywhere runs without flags; a binary that has
// no such folder beside it is a build-tree one and uses the folders of its build.

#include <filesystem>

namespace engine {

struct ResourceDirs {
    std::filesystem::path assets;
    std::filesystem::path generated;

    // The installed folders relative to `executable`'s folder when both exist there, else the build's.
    [[nodiscard]] static ResourceDirs For(const std::filesystem::path& executable);
    // For the running program (/proc/self/exe); the build's folders when it cannot be read.
    [[nodiscard]] static ResourceDirs Default();
};

}  // namespace engine
