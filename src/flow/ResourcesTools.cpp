/*
 * Looks up packaged texts, files and folders through the app's resource service, and keeps parsed
 * atlases in a second per-app service. Running without a current app is not supported, as both
 * services hang on it.
 */
#include "flow/ResourcesTools.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <system_error>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"

namespace flow {

namespace {

// The atlases read so far, by path, for the life of the app.
struct AtlasDict {
    // Adding to a std::map does not move its other entries, so an atlas already handed out from
    // stays in place when another is read.
    std::map<std::string, engine::SpriteAtlas> atlasDict;
};

engine::Resources& AppResources() {
    return engine::App::Current()->Service<engine::Resources>();
}

}  // namespace

std::optional<std::string> ResourcesTools::ReadTextFile(const std::string& textName) {
    auto text = AppResources().LoadText(textName);
    if (!text) engine::Log::Warning("ReadTextFile not find " + textName);
    return text;
}

std::optional<std::filesystem::path> ResourcesTools::Load(const std::string& name) {
    return AppResources().Find(name, {});
}

std::vector<std::filesystem::path> ResourcesTools::LoadAll(const std::string& name) {
    std::vector<std::filesystem::path> files;
    const engine::Resources& resources = AppResources();
    // Both roots are searched and their files merged; a root without the folder, or for which
    // SafeJoin gives no path, is skipped.
    for (const auto& root : {resources.assetsRoot(), resources.generatedRoot()}) {
        const auto folder = engine::Resources::SafeJoin(root, name);
        std::error_code error;
        if (!folder || !std::filesystem::is_directory(*folder, error)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(*folder, error))
            if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

const engine::SpriteAtlas::Frame* ResourcesTools::LoadAtlasSprite(const std::string& spriteAtlasPath,
                                                                  const std::string& spriteName) {
    auto& dict = engine::App::Current()->Service<AtlasDict>().atlasDict;
    auto it = dict.find(spriteAtlasPath);
    if (it == dict.end()) {
        static constexpr std::array<std::string_view, 1> kJson = {".json"};
        const auto file = AppResources().Find(spriteAtlasPath, kJson);
        // A missing file is stored as an empty atlas, so it is looked for only once; later
        // requests for its sprites just log and return none.
        it = dict.emplace(spriteAtlasPath, file ? engine::SpriteAtlas::Load(*file) : engine::SpriteAtlas{})
                 .first;
    }
    const auto* frame = it->second.Find(spriteName);
    if (!frame) engine::Log::Warning(spriteName + " not found !");
    return frame;
}

}  // namespace flow
