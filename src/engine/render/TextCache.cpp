/*
 * Turns strings into white textures and keeps them in a map beside a recency list whose front is
 * the latest used. Get answers from the map, or draws a surface through Render, uploads it, evicts
 * and then stores the result. Measure avoids drawing where it can and falls back on Get for
 * wrapped text, so measuring may itself fill the cache or evict from it. The number of font runs
 * in a text decides whether SDL_ttf or RunLayout lays it out.
 */
#include "engine/render/TextCache.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/render/RunLayout.h"

namespace engine {
namespace {

// The free text comes last, so a '|' inside it cannot be taken for a separator: size 24, no wrap,
// plain, "a|b" gives "24|0|n|a|b".
std::string Key(const std::string& text, int size, int wrap, bool bold) {
    return std::to_string(size) + '|' + std::to_string(wrap) + '|' + (bold ? 'b' : 'n') + '|' + text;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontsDir)
    : renderer_(renderer), fonts_(std::move(fontsDir)) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("text drawing is off: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, slot] : entries_) SDL_DestroyTexture(slot.entry.texture);
}

bool TextCache::Measure(const std::string& text, int pixelSize, int wrapWidth, bool bold, int& w, int& h) {
    const std::vector<FontChain::Run> runs = fonts_.Runs(text, pixelSize, bold);
    if (runs.empty() || !runs.front().font) return false;
    if (runs.size() > 1) {
        const RunLayout layout(runs, wrapWidth);
        w = layout.width();
        h = layout.height();
        return true;
    }
    // TTF_SizeUTF8 measures a single line, so its answer is final only without wrapping or when
    // that line fits: at wrap 300, a width of 180 is returned while 420 goes on to Get.
    if (wrapWidth <= 0 || text.find('\n') == std::string::npos) {
        if (TTF_SizeUTF8(runs.front().font, text.c_str(), &w, &h) != 0) return false;
        if (wrapWidth <= 0 || w <= wrapWidth) return true;
    }
    // Wrapped: render once to learn the block's size (cached by Get anyway).
    const Entry* e = Get(text, pixelSize, wrapWidth, bold);
    if (!e) return false;
    w = e->width;
    h = e->height;
    return true;
}

// The pointer holds until its entry is evicted, since the map does not move its elements as it
// grows. Failures are not stored, so the next call tries again.
const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth, bool bold) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    const std::string key = Key(text, pixelSize, wrapWidth, bold);
    if (auto it = entries_.find(key); it != entries_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.position);
        return &it->second.entry;
    }
    SDL_Surface* surface = Render(text, pixelSize, wrapWidth, bold);
    if (!surface) return nullptr;
    Entry entry{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    // Room is made before the new key enters the list, so the entry just made cannot be the one
    // evicted.
    Evict();
    lru_.push_front(key);
    auto [it, inserted] = entries_.emplace(key, Slot{entry, lru_.begin()});
    return &it->second.entry;
}

SDL_Surface* TextCache::Render(const std::string& text, int pixelSize, int wrapWidth, bool bold) {
    std::vector<char32_t> missing;
    const std::vector<FontChain::Run> runs = fonts_.Runs(text, pixelSize, bold, &missing);
    if (!missing.empty()) ReportMissingGlyphs(text, missing);
    if (runs.empty() || !runs.front().font) return nullptr;
    // One font: SDL_ttf lays it out itself, with its kerning and wrapping.
    if (runs.size() == 1) {
        TTF_Font* font = runs.front().font;
        const SDL_Color white{255, 255, 255, 255};
        return wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrapWidth))
                             : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    return RunLayout(runs, wrapWidth).Render();
}

void TextCache::ReportMissingGlyphs(const std::string& text, const std::vector<char32_t>& missing) {
    // Once per text, and never more than a screenful of lines, however many texts lack glyphs.
    constexpr std::size_t kMaxReported = 64;
    if (reportedTexts_.size() >= kMaxReported || !reportedTexts_.insert(text).second) return;
    std::string codes;
    for (char32_t cp : missing) codes += fmt::format(" U+{:04X}", std::uint32_t(cp));
    Log::Warning("missing glyph" + codes + " in text \"" + text + "\"");
}

void TextCache::Evict() {
    // At 256 entries one goes, leaving 255 before the caller adds its own.
    while (entries_.size() >= kMaxEntries && !lru_.empty()) {
        auto it = entries_.find(lru_.back());
        if (it != entries_.end()) {
            if (onEvict) onEvict(it->second.entry.texture);
            SDL_DestroyTexture(it->second.entry.texture);
            entries_.erase(it);
        }
        lru_.pop_back();
    }
}

}  // namespace engine
