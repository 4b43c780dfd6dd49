#pragma once
// Packaged resources by name: texts, files, and sprites of an atlas (each atlas read once per app).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/SpriteAtlas.h"

namespace flow {

class ResourcesTools {
  public:
    [[nodiscard]] static std::optional<std::string> ReadTextFile(const std::string& textName);
    // The file of a resource, or none.
    [[nodiscard]] static std::optional<std::filesystem::path> Load(const std::string& name);
    // The files of a resource folder, sorted by path.
    [[nodiscard]] static std::vector<std::filesystem::path> LoadAll(const std::string& name);
    // The frame of `spriteName` in the atlas at `spriteAtlasPath`; none (logged) when it has none.
    [[nodiscard]] static const engine::SpriteAtlas::Frame* LoadAtlasSprite(const std::string& spriteAtlasPath,
                                                                           const std::string& spriteName);
};

}  // namespace flow
