// Draws every sprite of the game and packs them into atlases under the output folder:
//   Textures/Card.{json,png}   card faces (Card.json names the pages)
//   UI.{json,png}              card backs, thumbnails, icons, panels
//   Textures/Bg.json, Bg01.png... one page per table background, loaded one at a time
//   AdSim.{json,png}           the simulated ad network's test creatives
// Usage: artgen OUT_DIR [--preview DIR]
//        artgen --icons DIR NAME    the application icon in the hicolor theme under DIR, as NAME.png

#include "AdSimArt.h"
#include "AppIcon.h"
#include "AtlasPacker.h"
#include "CardArt.h"
#include "Preview.h"
#include "UiArt.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool WriteAtlas(artgen::AtlasPacker& atlas, const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!atlas.Write(dir.string(), name)) return false;
    std::printf("artgen: %s/%s: %zu sprites, %d page(s), %lld pixels\n", dir.string().c_str(), name.c_str(),
                atlas.Sprites().size(), atlas.PageCount(), atlas.PixelCount());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen OUT_DIR [--preview DIR] | artgen --icons DIR NAME\n");
        return 2;
    }
    if (std::string(argv[1]) == "--icons") {
        if (argc != 4) {
            std::fprintf(stderr, "usage: artgen --icons DIR NAME\n");
            return 2;
        }
        return artgen::AppIcon::WriteTheme(argv[2], argv[3]) ? 0 : 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path out = argv[1];
    std::string previewDir;
    if (argc >= 4 && std::string(argv[2]) == "--preview") previewDir = argv[3];

    artgen::AtlasPacker card({.pageWidth = 2048, .maxPageHeight = 2048, .scale = artgen::CardArt::kScale});
    artgen::CardArt::AddTo(card);
    artgen::AtlasPacker ui({.pageWidth = 2048, .maxPageHeight = 2048, .scale = artgen::UiArt::kScale});
    artgen::AtlasPacker bg({.pagePerSprite = true, .scale = artgen::UiArt::kBackgroundScale});
    artgen::UiArt::AddTo(ui, bg);
    artgen::AtlasPacker adSim({.pageWidth = 2048, .maxPageHeight = 2048, .scale = artgen::AdSimArt::kScale});
    artgen::AdSimArt::AddTo(adSim);

    if (!previewDir.empty()) artgen::Preview::Write(card, ui, bg, previewDir);
    if (!WriteAtlas(card, out / "Textures", "Card") || !WriteAtlas(ui, out, "UI") ||
        !WriteAtlas(bg, out / "Textures", "Bg") || !WriteAtlas(adSim, out, "AdSim"))
        return 1;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::printf("artgen: done in %lld ms\n", static_cast<long long>(ms));
    return 0;
}
