/*
 * Maps relative resource names to files under the assets root and then the generated root, and
 * reads them. Find checks the name with SafeJoin and searches each root through FindUnder;
 * LoadText adds ReadFile, which takes any path as given and does no such check.
 */
#include "engine/resources/Resources.h"

#include <fstream>

#include "engine/App.h"
#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

Resources::Resources(App& app) : app_(app) {}

const fs::path& Resources::assetsRoot() const {
    return app_.assetsDir();
}

const fs::path& Resources::generatedRoot() const {
    return app_.generatedDir();
}

fs::path Resources::StreamingAssetsPath() const {
    return assetsRoot() / "StreamingAssets";
}

fs::path Resources::PersistentDataPath() const {
    return app_.dataDir();
}

std::optional<fs::path> Resources::SafeJoin(const fs::path& root, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path rel{std::string(relative)};
    // Joining a path that has its own root can discard `root`. On Windows "C:x" and "\x" are not
    // absolute yet carry a root name or directory, hence three tests.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    // Whole parts are compared, so "a..b" passes while "a/../b" is refused even though it stays
    // inside.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return root / rel.lexically_normal();
}

std::optional<fs::path> Resources::FindUnder(const fs::path& root, std::string_view resourcePath,
                                             std::span<const std::string_view> extensions) const {
    // With an empty root the join would give a path relative to the working directory.
    if (root.empty()) return std::nullopt;
    const auto base = SafeJoin(root, resourcePath);
    if (!base) return std::nullopt;
    if (IsRegularFile(*base)) return base;
    for (std::string_view ext : extensions) {
        fs::path candidate = *base;
        // Appends to the full name instead of replacing an extension: "level1.v2" becomes
        // "level1.v2.json".
        candidate += std::string(ext);
        if (IsRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::Find(std::string_view resourcePath,
                                        std::span<const std::string_view> extensions) const {
    // Checked up front so that a refused name is logged, while a missing file stays quiet. The
    // verdict does not depend on the root, so one check covers both.
    if (!SafeJoin(assetsRoot(), resourcePath)) {
        Log::Warning("resource path refused: " + std::string(resourcePath));
        return std::nullopt;
    }
    if (auto found = FindUnder(assetsRoot(), resourcePath, extensions)) return found;
    return FindUnder(generatedRoot(), resourcePath, extensions);
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
    const auto path = Find(resourcePath);
    if (!path) {
        Log::Warning("resource not found: " + std::string(resourcePath));
        return std::nullopt;
    }
    return ReadFile(*path);
}

std::optional<std::string> Resources::ReadFile(const fs::path& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        Log::Warning("cannot read " + path.string() + ": " + ec.message());
        return std::nullopt;
    }
    if (size > maxBytes) {
        Log::Warning(fmt::format("{} is too large ({} bytes, at most {})", path.string(), size, maxBytes));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("cannot open " + path.string());
        return std::nullopt;
    }
    std::string text(std::size_t(size), '\0');
    in.read(text.data(), std::streamsize(size));
    // Keeps only the bytes actually read, in case the file shrank after its size was taken.
    text.resize(std::size_t(in.gcount()));
    return text;
}

}  // namespace engine
