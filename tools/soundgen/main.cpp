// Synthesises the game's sound effects into OUT_DIR/Sound/: 16-bit 44.1 kHz mono WAV, and MP3
// through LAME for the one clip shipped as MP3. Every clip peaks at -1 dBFS.
// Usage: soundgen OUT_DIR

#include "Mp3Writer.h"
#include "SoundRecipes.h"
#include "WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Sound";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& recipe : soundgen::SoundRecipes::All()) {
        soundgen::Clip clip = recipe.make();
        clip.Fade(0.002, 0.015);
        clip.Normalize(-1.0);
        const std::string path = (dir / recipe.file).string();
        const bool mp3 = recipe.file.ends_with(".mp3");
        const bool ok = mp3 ? soundgen::Mp3Writer::Write(clip, path) : soundgen::WavWriter::Write(clip, path);
        if (!ok) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("soundgen: %s %.2f s\n", recipe.file.c_str(), clip.Seconds());
    }
    return 0;
}
