/*
 * Checks how the Resources service turns a name into the text of a file. The fixture builds a
 * small tree of assets and generated files in a temporary folder, starts an App on it and collects
 * log lines through a sink. The tests then load names through the service, and call the static
 * SafeJoin and ReadFile directly for path and size limits.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // any test reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// assets/ and generated/ side by side, and a secret file beside them that no resource name may reach.
class ResourcesTest : public ::testing::Test {
  protected:
    ResourcesTest() {
        Write(dir / "assets/Level/level1.txt", "one");
        Write(dir / "assets/Level/level2.csv", "two");
        Write(dir / "assets/Level/level3", "three");
        // level4 exists both bare and as .txt with different texts, so the loaded text tells which
        // file won.
        Write(dir / "assets/Level/level4", "exact");
        Write(dir / "assets/Level/level4.txt", "with extension");
        Write(dir / "generated/Sound/list.json", "[]");
        Write(dir / "secret.txt", "secret");
        AppOptions o;
        o.assetsDir = dir / "assets";
        o.generatedDir = dir / "generated";
        o.dataDir = dir / "data";
        app = std::make_unique<App>(o);
        logId = Log::AddSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    // The sink captures this and appends to logged, so it must be removed before the members are
    // destroyed.
    ~ResourcesTest() override { Log::RemoveSink(logId); }

    // Declared before app, so the folder is destroyed after the App that uses it.
    testing_support::TempDir dir;
    std::unique_ptr<App> app;
    std::vector<std::string> logged;
    int logId = 0;
};

TEST_F(ResourcesTest, NamesResolveWithAnyTextExtension) {
    auto& resources = app->Service<Resources>();
    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"Level/level1", "one"},
                                           {"Level/level2", "two"},
                                           {"Level/level3", "three"},
                                           {"Level/level4", "exact"},  // the exact name comes first
                                           {"Level/level1.txt", "one"},
                                           {"Level/./level1", "one"},
                                           {"Sound/list", "[]"}})  // the generated root is searched second
        EXPECT_EQ(resources.LoadText(c.name).value_or("<none>"), c.text) << c.name;
}

TEST_F(ResourcesTest, MissingResourceLogsItsName) {
    EXPECT_EQ(app->Service<Resources>().LoadText("Level/level9"), std::nullopt);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "resource not found: Level/level9");
}

TEST_F(ResourcesTest, NamesNeverLeaveTheirRoot) {
    auto& resources = app->Service<Resources>();
    const std::string absolute = (dir / "secret.txt").string();
    // With the extension search, "../secret" would find secret.txt if the climb out of assets were
    // allowed.
    for (const std::string name :
         {"../secret", "../secret.txt", "Level/../../secret", "..", absolute.c_str(), "", "/secret"}) {
        EXPECT_EQ(resources.LoadText(name), std::nullopt) << name;
        EXPECT_EQ(Resources::SafeJoin(dir / "assets", name), std::nullopt) << name;
    }
    // The explicit length of 26 (12 + 1 + 13) keeps the embedded NUL and the tail; without it the
    // string would end as the valid "Level/level1".
    EXPECT_EQ(Resources::SafeJoin(dir / "assets", std::string("Level/level1\0/../../secret", 26)),
              std::nullopt);
}

TEST_F(ResourcesTest, FoldersComeFromTheAppOptions) {
    auto& resources = app->Service<Resources>();
    EXPECT_EQ(resources.StreamingAssetsPath(), dir / "assets" / "StreamingAssets");
    EXPECT_EQ(resources.PersistentDataPath(), dir / "data");
}

TEST_F(ResourcesTest, ReadFileRefusesWhatIsTooLarge) {
    // "three" is five bytes: a limit of 5 still accepts it, while 4 gives nullopt rather than a
    // shortened text.
    EXPECT_EQ(Resources::ReadFile(dir / "assets/Level/level3", 5).value_or("<none>"), "three");
    EXPECT_EQ(Resources::ReadFile(dir / "assets/Level/level3", 4), std::nullopt);
}

}  // namespace
