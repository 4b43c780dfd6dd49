#pragma once
// Sprites of the packaged atlases by atlas path and name, each atlas read once per app and cached;
// and text resources by name. Missing sprites and texts answer none with a warning.

#include <map>
#include <optional>
#include <string>

#include "engine/resources/SpriteAtlas.h"

namespace screens {

class ResManager {
  public:
    static constexpr const char* CARD_ATLAS = "Textures/Card";

    // The atlases read so far, by path (the first read of a path is kept).
    using AtlasDict = std::map<std::string, engine::SpriteAtlas, std::less<>>;

    // A card face part from "Textures/Card".
    [[nodiscard]] static const engine::SpriteAtlas::Frame* LoadCardSprite(const std::string& spriteName);
    [[nodiscard]] static const engine::SpriteAtlas::Frame* LoadAtlasSprite(const std::string& spriteAtlasPath,
                                                                           const std::string& spriteName);
    // The sprite from an atlas already read, or none when the path was never read.
    [[nodiscard]] static const engine::SpriteAtlas::Frame* FindSpriteFormCache(
        const std::string& spriteAtlasPath, const std::string& spriteName);
    // The sprite of that exact name in `atlas`; none, with the warning, when it is not there.
    [[nodiscard]] static const engine::SpriteAtlas::Frame* SpriteFormAtlas(const engine::SpriteAtlas& atlas,
                                                                           const std::string& spriteName);
    [[nodiscard]] static std::optional<std::string> ReadTextFile(const std::string& textName);
    // Every sprite of the atlas at `name` (empty when there is none).
    [[nodiscard]] static engine::SpriteAtlas LoadAll(const std::string& name);

    // The cache of the current app.
    [[nodiscard]] static AtlasDict& atlasDict();
};

}  // namespace screens
