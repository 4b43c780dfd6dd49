#pragma once
// Packaged resources of the app (app.Service<Resources>()): text files and templates under the assets
// folder, with the build's generated art and sounds as a second root. A resource is named by a path
// relative to its root without extension ("Level/level1"); names never leave their root, so a name
// from outside (a downloaded document, a record) cannot open another file.

#include <array>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class App;

class Resources {
  public:
    // Tried in this order after the exact name.
    static constexpr std::array<std::string_view, 7> kTextExtensions = {".txt", ".json", ".csv", ".bytes",
                                                                        ".xml", ".yaml", ".html"};

    explicit Resources(App& app);

    [[nodiscard]] const std::filesystem::path& assetsRoot() const;
    [[nodiscard]] const std::filesystem::path& generatedRoot() const;
    [[nodiscard]] std::filesystem::path StreamingAssetsPath() const;
    [[nodiscard]] std::filesystem::path PersistentDataPath() const;

    // `relative` below `root`, or none when it is empty, absolute or climbs out with "..".
    [[nodiscard]] static std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& root,
                                                                       std::string_view relative);
    // The file of a resource: under the assets root, then the generated root, by its exact name or
    // the name plus one of `extensions`. None (quietly) when there is no such file.
    [[nodiscard]] std::optional<std::filesystem::path> Find(
        std::string_view resourcePath, std::span<const std::string_view> extensions = kTextExtensions) const;
    // The text of a resource; a missing resource logs "resource not found: " and its name.
    [[nodiscard]] std::optional<std::string> LoadText(std::string_view resourcePath) const;

    // A whole file, or none when it cannot be read or is larger than `maxBytes` (logged).
    [[nodiscard]] static std::optional<std::string> ReadFile(
        const std::filesystem::path& path, std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

  private:
    [[nodiscard]] std::optional<std::filesystem::path> FindUnder(
        const std::filesystem::path& root, std::string_view resourcePath,
        std::span<const std::string_view> extensions) const;

    App& app_;
};

}  // namespace engine
