#include "screens/UISpritePool.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/resources/Resources.h"

namespace screens {

void UISpritePool::LoadSomeImage() {
    if (loaded_) return;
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

}  // namespace screens
