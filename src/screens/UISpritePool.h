#pragma once
// The UI sprites by name: the frame table of the "UI" atlas, read once when the screen router is made.

#include <string>

#include "engine/resources/SpriteAtlas.h"
#include "platform/core/Singleton.h"

namespace screens {

class UISpritePool : public pz::Singleton<UISpritePool> {
  public:
    static constexpr const char* UI_ATLAS = "UI";

    void LoadSomeImage();
    // The sprite's frame, or none (logged) when the atlas lacks it.
    [[nodiscard]] const engine::SpriteAtlas::Frame* GetUISpriteByName(const std::string& name) const;

  private:
    engine::SpriteAtlas uiSpriteList;
    bool loaded_ = false;
};

}  // namespace screens
