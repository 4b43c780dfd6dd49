#include "engine/render/FontChain.h"

#include "engine/Log.h"

namespace engine {
namespace {

bool IsHangul(char32_t cp) {
    return (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F);
}

bool IsOtherCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Line feeds and tabs are layout, not glyphs (most fonts have none): they go with the run they sit in.
bool IsControl(char32_t cp) {
    return cp == '\n' || cp == '\t' || cp == '\r';
}

// Spaces stay in the run they sit in when its font has them, so a font change does not split a phrase.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == 0x3000;
}

}  // namespace

FontChain::FontChain(std::filesystem::path fontsDir) : fontsDir_(std::move(fontsDir)) {}

FontChain::~FontChain() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

char32_t FontChain::NextCodePoint(const std::string& text, std::size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    ++i;
    while (extra-- > 0 && i < text.size()) cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return cp;
}

FontChain::Face FontChain::PrimaryFace(const std::string& utf8) {
    bool cjk = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (IsHangul(cp)) return Face::Korean;
        cjk = cjk || IsOtherCjk(cp);
    }
    return cjk ? Face::Cjk : Face::Latin;
}

const char* FontChain::FileName(Face face, bool bold) {
    switch (face) {
        case Face::Korean:
            return "NanumSquareR.ttf";
        case Face::Cjk:
            return "DroidSansFallbackFull.ttf";
        case Face::Latin:
            break;
    }
    return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

TTF_Font* FontChain::Font(Face face, int pixelSize, bool bold) {
    const auto key = std::tuple{face, pixelSize, bold};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::filesystem::path file = fontsDir_ / FileName(face, bold);
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font) Log::Error("cannot open font " + file.string() + ": " + TTF_GetError());
    // One weight each for Korean and CJK: the font engine draws their bold. (The Korean bold cut drew no
    // heavier than its regular at label sizes, and thickened on top of that it clotted.)
    if (font && bold && face != Face::Latin) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_.emplace(key, font);
    return font;
}

TTF_Font* FontChain::FontWithGlyph(Face primary, char32_t cp, int pixelSize, bool bold) {
    auto has = [&](Face face) -> TTF_Font* {
        TTF_Font* font = Font(face, pixelSize, bold);
        return font && TTF_GlyphIsProvided32(font, Uint32(cp)) ? font : nullptr;
    };
    if (TTF_Font* font = has(primary)) return font;
    for (Face face : kFallbackOrder)
        if (face != primary)
            if (TTF_Font* font = has(face)) return font;
    return nullptr;
}

std::vector<FontChain::Run> FontChain::Runs(const std::string& utf8, int pixelSize, bool bold,
                                            std::vector<char32_t>* missing) {
    std::vector<Run> runs;
    const Face primary = PrimaryFace(utf8);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(utf8, i);
        TTF_Font* font = nullptr;
        if (IsControl(cp)) {
            font = runs.empty() ? Font(primary, pixelSize, bold) : runs.back().font;
        } else if (!runs.empty() && IsSpace(cp) && runs.back().font &&
                   TTF_GlyphIsProvided32(runs.back().font, Uint32(cp))) {
            font = runs.back().font;
        } else {
            font = FontWithGlyph(primary, cp, pixelSize, bold);
            if (!font) {
                if (missing) missing->push_back(cp);
                font = runs.empty() ? Font(primary, pixelSize, bold) : runs.back().font;
            }
        }
        if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
        runs.back().text.append(utf8, start, i - start);
    }
    return runs;
}

}  // namespace engine
