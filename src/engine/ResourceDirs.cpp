/*
 * Chooses the asset and generated folders as a pair: Default turns the running binary's path into
 * an argument for For, which looks beside that binary first.
 */
#include "engine/ResourceDirs.h"

namespace engine {

ResourceDirs ResourceDirs::For(const std::filesystem::path& executable) {
    namespace fs = std::filesystem;
    if (!executable.empty()) {
        const fs::path here = executable.parent_path();
        ResourceDirs installed{(here / SOLITAIRE_INSTALLED_ASSETS_DIR).lexically_normal(),
                               (here / SOLITAIRE_INSTALLED_GENERATED_DIR).lexically_normal()};
        std::error_code ec;
        // Both folders must exist, so an install with just one of them gets the build's pair,
        // never a mix of the two.
        if (fs::is_directory(installed.assets, ec) && fs::is_directory(installed.generated, ec))
            return installed;
    }
    return {SOLITAIRE_DEFAULT_ASSETS_DIR, SOLITAIRE_DEFAULT_GENERATED_DIR};
}

ResourceDirs ResourceDirs::Default() {
    std::error_code ec;
    // The link names the binary itself, whatever the folder or link it was started through.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return For(ec ? std::filesystem::path() : self);
}

}  // namespace engine
