/*
 * Serves UI sprite frames from one atlas and builds theme objects from prefabs. LoadSomeImage has
 * to run before the sprite lookups, which search the table it fills. The theme builders are static
 * and need no loaded atlas: each forms a name and passes it to LoadPrefabs.
 */
#include "screens/UISpritePool.h"

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/Resources.h"

namespace screens {

void UISpritePool::LoadSomeImage() {
    if (loaded_) return;
    // Set before the lookup, so a missing atlas is warned about once and not searched for again.
    loaded_ = true;
    static constexpr std::string_view kJson[] = {".json"};
    if (auto file = app().Service<engine::Resources>().Find(UI_ATLAS, kJson))
        uiSpriteList = engine::SpriteAtlas::Load(*file);
    else
        engine::Log::Warning("UI sprites not found");
}

const engine::SpriteAtlas::Frame* UISpritePool::GetUISpriteByName(const std::string& name) const {
    const auto* frame = uiSpriteList.Find(name);
    if (!frame) engine::Log::Warning("worng uiSpriteList name " + name);
    return frame;
}

const engine::SpriteAtlas::Frame* UISpritePool::GetRankImageByRank(int rank) const {
    return GetUISpriteByName("g_card_letter_a_small_" + std::to_string(rank));
}

engine::Node* UISpritePool::LoadPrefabs(engine::Node& parent, const std::string& name) {
    engine::Node* root = parent.app().Service<engine::PrefabLoader>().Instantiate(
        "Prefabs/" + std::string(THEME_FOLDER) + name, &parent);
    if (!root) return nullptr;
    root->SetLocalScale({1, 1, 1});
    root->SetLocalPosition({0, 0, 0});
    return root;
}

engine::Node* UISpritePool::getBgByIndex(engine::Node& parent, int index) {
    engine::Node* bg = LoadPrefabs(parent, BgName(index));
    // LoadPrefabs resets only scale and position, so the size delta is cleared here; null means
    // the prefab was missing.
    if (bg) bg->SetSizeDelta({0, 0});
    return bg;
}

engine::Node* UISpritePool::getThumbsByIndex(engine::Node& parent, int index) {
    return LoadPrefabs(parent, ThumbnailName(index));
}

engine::Node* UISpritePool::getFrontByIndex(engine::Node& parent, int index) {
    return LoadPrefabs(parent, "CardFront_" + std::to_string(index));
}

engine::Node* UISpritePool::getBackByIndex(engine::Node& parent, int index) {
    return LoadPrefabs(parent, "CardBack" + std::to_string(index));
}

// Pads to two digits without cutting longer numbers: 7 gives "Bg07", 123 gives "Bg123".
std::string UISpritePool::BgName(int number) {
    return fmt::format("Bg{0:02d}", number);
}

// The spelling is part of the resource name, so changing it here alone breaks the lookup.
std::string UISpritePool::ThumbnailName(int number) {
    return fmt::format("Thumbnils{0:02d}", number);
}

// A fixed 0 precedes the padded number: 7 gives "img_skin_thumbnails_007_medium", 12 gives
// "img_skin_thumbnails_012_medium".
std::string UISpritePool::ThumbnailSpriteName(int number) {
    return fmt::format("img_skin_thumbnails_0{0:02d}_medium", number);
}

std::string UISpritePool::CardBackSpriteName(int back) {
    return "g_card_back_a_small_" + std::to_string(back);
}

}  // namespace screens
