#include "engine/ResourceDirs.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::ResourceDirs;

// An install tree unpacked anywhere: <root>/bin/solitaire beside <root>/share/solitaire/...
TEST(ResourceDirsTest, AnInstalledBinaryFindsItsFoldersBesideItWhereverTheTreeIs) {
    testing_support::TempDir root;
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share/solitaire/assets");
    fs::create_directories(root / "share/solitaire/generated");

    const auto dirs = ResourceDirs::For(root / "bin/solitaire");
    EXPECT_EQ(dirs.assets, root / "share/solitaire/assets");
    EXPECT_EQ(dirs.generated, root / "share/solitaire/generated");
}

// Half an install (one folder missing) is no install: the build's folders, both together.
TEST(ResourceDirsTest, WithoutBothInstalledFoldersTheBuildsOwnAreUsed) {
    testing_support::TempDir root;
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share/solitaire/assets");

    for (const fs::path& exe : {root / "bin/solitaire", fs::path()}) {
        const auto dirs = ResourceDirs::For(exe);
        EXPECT_EQ(dirs.assets, fs::path(SOLITAIRE_DEFAULT_ASSETS_DIR));
        EXPECT_EQ(dirs.generated, fs::path(SOLITAIRE_DEFAULT_GENERATED_DIR));
    }
}

// The test binary lives in the build tree, where nothing is installed.
TEST(ResourceDirsTest, ABuildTreeBinaryRunsOnTheBuildsFolders) {
    const auto dirs = ResourceDirs::Default();
    EXPECT_EQ(dirs.assets, fs::path(SOLITAIRE_DEFAULT_ASSETS_DIR));
    EXPECT_EQ(dirs.generated, fs::path(SOLITAIRE_DEFAULT_GENERATED_DIR));
}
