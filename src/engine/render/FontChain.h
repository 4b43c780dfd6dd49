#pragma once
// The game's fonts and their fallback order. A text starts in the font of its script (Hangul: the Korean
// font; other Chinese and Japanese: the CJK font; everything else: the Latin font); a glyph that font
// lacks comes from the first other font that has it, in the fallback order. No font of ours covers every
// language: the CJK font has almost no Hangul syllables and no Latin letters or digits, the Latin font
// no Chinese, Japanese or Korean.

#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class FontChain {
  public:
    enum class Face { Latin, Korean, Cjk };
    static constexpr std::array<Face, 3> kFallbackOrder{Face::Latin, Face::Cjk, Face::Korean};

    // One stretch of a text drawn with one font.
    struct Run {
        TTF_Font* font = nullptr;
        std::string text;  // UTF-8
    };

    explicit FontChain(std::filesystem::path fontsDir);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    // The font of a face at a pixel size, opened on first use; nullptr when its file cannot be opened.
    TTF_Font* Font(Face face, int pixelSize, bool bold);
    // The text cut into runs of one font each. A code point that no font has stays in the run around it
    // (drawn as a box) and is added to `missing` when given.
    std::vector<Run> Runs(const std::string& utf8, int pixelSize, bool bold,
                          std::vector<char32_t>* missing = nullptr);

    [[nodiscard]] static Face PrimaryFace(const std::string& utf8);
    [[nodiscard]] static const char* FileName(Face face, bool bold);
    // Decodes one UTF-8 code point at text[i] and advances i; a stray byte counts as one code point.
    static char32_t NextCodePoint(const std::string& text, std::size_t& i);

  private:
    // The first font in the chain starting at `primary` that has the glyph, or nullptr.
    TTF_Font* FontWithGlyph(Face primary, char32_t cp, int pixelSize, bool bold);

    std::filesystem::path fontsDir_;
    std::map<std::tuple<Face, int, bool>, TTF_Font*> fonts_;
};

}  // namespace engine
