#pragma once
// The UI sprites by name: the frame table of the "UI" atlas, read once when the screen router is made;
// and the theme objects ("Prefabs/Theme/...") a theme number turns into: backgrounds and thumbnails.

#include <string>

#include "engine/resources/SpriteAtlas.h"
#include "platform/core/Singleton.h"

namespace engine {
class Node;
}

namespace screens {

class UISpritePool : public pz::Singleton<UISpritePool> {
  public:
    static constexpr const char* UI_ATLAS = "UI";
    static constexpr const char* THEME_FOLDER = "Theme/";

    void LoadSomeImage();
    // The sprite's frame, or none (logged) when the atlas lacks it.
    [[nodiscard]] const engine::SpriteAtlas::Frame* GetUISpriteByName(const std::string& name) const;
    // The rank letter of the calendar and pop-ups; none (logged) when missing.
    [[nodiscard]] const engine::SpriteAtlas::Frame* GetRankImageByRank(int rank) const;

    // "Prefabs/Theme/" + name under `parent`, at scale one and local position zero; none when missing.
    static engine::Node* LoadPrefabs(engine::Node& parent, const std::string& name);
    // The table background number `index`, filling its parent.
    static engine::Node* getBgByIndex(engine::Node& parent, int index);
    // The theme list's thumbnail number `index`, with its picture in the child "Img".
    static engine::Node* getThumbsByIndex(engine::Node& parent, int index);
    // Older theme objects, kept for their names; nothing asks for them.
    static engine::Node* getFrontByIndex(engine::Node& parent, int index);
    static engine::Node* getBackByIndex(engine::Node& parent, int index);

    // Resource names of theme number n (two digits at least).
    [[nodiscard]] static std::string BgName(int number);
    [[nodiscard]] static std::string ThumbnailName(int number);
    // The thumbnail picture of the pop-ups, a UI sprite.
    [[nodiscard]] static std::string ThumbnailSpriteName(int number);
    // The card back of back number n, a UI sprite.
    [[nodiscard]] static std::string CardBackSpriteName(int back);

  private:
    engine::SpriteAtlas uiSpriteList;
    bool loaded_ = false;
};

}  // namespace screens
