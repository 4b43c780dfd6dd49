#pragma once
// Rendered texts as textures. A text is rendered again only when its string, font, size, wrap width or
// style change; the cache keeps the most recently used entries up to a fixed count. Each glyph comes from
// the first of the game's fonts that has it (FontChain); a glyph none has is logged once per text.

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontChain.h"

namespace engine {

class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    TextCache(SDL_Renderer* renderer, std::filesystem::path fontsDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // White text (tinted when drawn); wrapWidth 0 means a single line.
    const Entry* Get(const std::string& text, int pixelSize, int wrapWidth, bool bold);
    // Size of the text without rendering it, for best-fit shrinking.
    bool Measure(const std::string& text, int pixelSize, int wrapWidth, bool bold, int& w, int& h);

    [[nodiscard]] FontChain& fonts() { return fonts_; }
    // Told of each texture just before the cache destroys it to make room.
    std::function<void(SDL_Texture*)> onEvict;

  private:
    SDL_Surface* Render(const std::string& text, int pixelSize, int wrapWidth, bool bold);
    void ReportMissingGlyphs(const std::string& text, const std::vector<char32_t>& missing);
    void Evict();

    SDL_Renderer* renderer_;
    FontChain fonts_;
    std::set<std::string> reportedTexts_;
    std::list<std::string> lru_;
    struct Slot {
        Entry entry;
        std::list<std::string>::iterator position;
    };
    std::unordered_map<std::string, Slot> entries_;
    static constexpr std::size_t kMaxEntries = 256;
};

}  // namespace engine
