#include "engine/render/TextCache.h"

#include "engine/Log.h"

namespace engine {
namespace {

std::string Key(const std::string& text, int size, int wrap, bool bold) {
    return std::to_string(size) + '|' + std::to_string(wrap) + '|' + (bold ? 'b' : 'n') + '|' + text;
}

// Decodes one UTF-8 code point at text[i], advancing i; invalid bytes count as one code point.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    ++i;
    while (extra-- > 0 && i < text.size()) cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return cp;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontsDir)
    : renderer_(renderer), fontsDir_(std::move(fontsDir)) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("text drawing is off: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, slot] : entries_) SDL_DestroyTexture(slot.entry.texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

bool TextCache::NeedsCjkFont(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
            (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF))
            return true;
    }
    return false;
}

TTF_Font* TextCache::Font(bool cjk, int pixelSize, bool bold) {
    const std::string key =
        std::string(cjk ? "cjk" : "latin") + (bold ? "b" : "") + std::to_string(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const char* file = cjk ? "DroidSansFallbackFull.ttf" : (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont((fontsDir_ / file).string().c_str(), pixelSize);
    if (!font) Log::Error("cannot open font " + (fontsDir_ / file).string() + ": " + TTF_GetError());
    if (font && cjk && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_.emplace(key, font);
    return font;
}

bool TextCache::Measure(const std::string& text, int pixelSize, int wrapWidth, bool bold, int& w, int& h) {
    TTF_Font* font = Font(NeedsCjkFont(text), pixelSize, bold);
    if (!font) return false;
    if (wrapWidth <= 0 || text.find('\n') == std::string::npos) {
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return false;
        if (wrapWidth <= 0 || w <= wrapWidth) return true;
    }
    // Wrapped: render once to learn the block's size (cached by Get anyway).
    const Entry* e = Get(text, pixelSize, wrapWidth, bold);
    if (!e) return false;
    w = e->width;
    h = e->height;
    return true;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth, bool bold) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    const std::string key = Key(text, pixelSize, wrapWidth, bold);
    if (auto it = entries_.find(key); it != entries_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.position);
        return &it->second.entry;
    }
    TTF_Font* font = Font(NeedsCjkFont(text), pixelSize, bold);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = wrapWidth > 0
                               ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrapWidth))
                               : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!surface) return nullptr;
    Entry entry{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    Evict();
    lru_.push_front(key);
    auto [it, inserted] = entries_.emplace(key, Slot{entry, lru_.begin()});
    return &it->second.entry;
}

void TextCache::Evict() {
    while (entries_.size() >= kMaxEntries && !lru_.empty()) {
        auto it = entries_.find(lru_.back());
        if (it != entries_.end()) {
            SDL_DestroyTexture(it->second.entry.texture);
            entries_.erase(it);
        }
        lru_.pop_back();
    }
}

}  // namespace engine
