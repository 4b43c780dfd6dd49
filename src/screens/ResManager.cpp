/*
 * Looks up atlas sprites through a cache kept as a service of the current app, and reads text
 * resources uncached. LoadCardSprite and LoadAtlasSprite read an atlas on first use, while
 * FindSpriteFormCache touches only what is already there. These lookups end in SpriteFormAtlas,
 * which logs a missing name.
 */
#include "screens/ResManager.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"

namespace screens {
namespace {

// 16 MiB, the limit handed to ReadFile for one text.
constexpr std::size_t kMaxTextBytes = std::size_t(16) << 20;

struct Cache {
    ResManager::AtlasDict atlases;
};

}  // namespace

ResManager::AtlasDict& ResManager::atlasDict() {
    // Lookups without an app leave empty atlases here, apart from the app caches, so they cannot
    // hide a real atlas later.
    static AtlasDict none;  // only without an app, which has no resources to read either
    engine::App* app = engine::App::Current();
    return app ? app->Service<Cache>().atlases : none;
}

const engine::SpriteAtlas::Frame* ResManager::LoadCardSprite(const std::string& spriteName) {
    return LoadAtlasSprite(CARD_ATLAS, spriteName);
}

const engine::SpriteAtlas::Frame* ResManager::LoadAtlasSprite(const std::string& spriteAtlasPath,
                                                              const std::string& spriteName) {
    AtlasDict& dict = atlasDict();
    auto found = dict.find(spriteAtlasPath);
    // A path with no file is cached as an empty atlas, so it is not searched for again. std::map
    // keeps its entries in place when others are added.
    if (found == dict.end()) found = dict.emplace(spriteAtlasPath, LoadAll(spriteAtlasPath)).first;
    return SpriteFormAtlas(found->second, spriteName);
}

const engine::SpriteAtlas::Frame* ResManager::FindSpriteFormCache(const std::string& spriteAtlasPath,
                                                                  const std::string& spriteName) {
    const AtlasDict& dict = atlasDict();
    const auto found = dict.find(spriteAtlasPath);
    // An unread path answers null silently; only a name missing from a read atlas warns.
    return found == dict.end() ? nullptr : SpriteFormAtlas(found->second, spriteName);
}

const engine::SpriteAtlas::Frame* ResManager::SpriteFormAtlas(const engine::SpriteAtlas& atlas,
                                                              const std::string& spriteName) {
    const auto* frame = atlas.Find(spriteName);
    if (!frame) engine::Log::Warning("图片名:" + spriteName + "; 在图集中找不到");
    return frame;
}

std::optional<std::string> ResManager::ReadTextFile(const std::string& textName) {
    engine::App* app = engine::App::Current();
    static constexpr std::string_view kText[] = {".txt", ".json", ".bytes"};
    const auto file = app ? app->Service<engine::Resources>().Find(textName, kText) : std::nullopt;
    auto text = file ? engine::Resources::ReadFile(*file, kMaxTextBytes) : std::nullopt;
    // No app, no file and a failed read all end in this one warning.
    if (!text) engine::Log::Warning("ReadTextFile not find " + textName);
    return text;
}

// Goes round the cache, so a direct call searches and loads again.
engine::SpriteAtlas ResManager::LoadAll(const std::string& name) {
    engine::App* app = engine::App::Current();
    static constexpr std::string_view kJson[] = {".json"};
    const auto file = app ? app->Service<engine::Resources>().Find(name, kJson) : std::nullopt;
    return file ? engine::SpriteAtlas::Load(*file) : engine::SpriteAtlas{};
}

}  // namespace screens
