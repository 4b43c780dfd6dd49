#pragma once
// Lines of a text whose runs come from different fonts: broken at line feeds and, when a wrap width is
// given, before the word (or Chinese or Japanese character) that would cross it; the runs of a line sit
// on one baseline. SDL_ttf lays out one font at a time, so a text with a fallback glyph is laid out here.

#include <SDL.h>

#include <vector>

#include "engine/render/FontChain.h"

namespace engine {

class RunLayout {
  public:
    // wrapWidth 0: one line per line feed.
    RunLayout(const std::vector<FontChain::Run>& runs, int wrapWidth);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // White text on a transparent surface of width() x height() (ARGB8888); nullptr when SDL_ttf fails.
    [[nodiscard]] SDL_Surface* Render() const;

  private:
    using Line = std::vector<FontChain::Run>;
    void Wrap(const std::vector<FontChain::Run>& runs, int wrapWidth);
    static int Width(const Line& line);
    static void Append(Line& line, TTF_Font* font, const std::string& text);
    static void TrimTrailingSpaces(Line& line);

    std::vector<Line> lines_;
    int width_ = 0, height_ = 0;
    int ascent_ = 0, lineSkip_ = 0;
};

}  // namespace engine
