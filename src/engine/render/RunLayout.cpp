/*
 * Splits font runs into lines and draws them as white text whose shape lies in the alpha channel
 * alone. The constructor does the measuring: it takes the largest metrics of the fonts, lets Wrap
 * build the lines from tokens, then derives width and height. Render relies on those results to
 * size its surface and place each run. The lines keep the font pointers, so the fonts must still
 * be open when Render is called.
 */
#include "engine/render/RunLayout.h"

#include <algorithm>

namespace engine {
namespace {

// Where a line may break: a word of letters, one space, one line feed, or one Chinese or Japanese
// character (those break between any two).
struct Token {
    TTF_Font* font = nullptr;
    std::string text;
    bool space = false, lineFeed = false;
};

bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// "ab cd" in one run gives "ab", " " and "cd"; a line feed gives a token with empty text, so it is
// never measured or drawn.
std::vector<Token> Tokens(const std::vector<FontChain::Run>& runs) {
    std::vector<Token> tokens;
    for (const FontChain::Run& run : runs) {
        // A token has a single font, so a word that changes font midway becomes two tokens, and a
        // line may break between them.
        bool inWord = false;
        for (std::size_t i = 0; i < run.text.size();) {
            const std::size_t start = i;
            const char32_t cp = FontChain::NextCodePoint(run.text, i);
            const bool space = cp == ' ' || cp == '\t' || cp == 0x3000, lineFeed = cp == '\n';
            const bool alone = space || lineFeed || BreaksAnywhere(cp);
            if (alone || !inWord) tokens.push_back({run.font, {}, space, lineFeed});
            if (!lineFeed) tokens.back().text.append(run.text, start, i - start);
            inWord = !alone;
        }
    }
    return tokens;
}

// Pastes a run's pixels in, keeping the stronger alpha where a glyph's overhang meets the next run.
void PasteAlpha(SDL_Surface* run, SDL_Surface* target, int x0, int y0) {
    SDL_Surface* argb = run->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? run
                            : SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    for (int y = 0; y < argb->h; ++y) {
        const int ty = y0 + y;
        // Rows and columns outside the target are skipped, because a glyph may reach beyond the
        // advance widths the surface was sized by.
        if (ty < 0 || ty >= target->h) continue;
        const auto* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int tx = x0 + x;
            if (tx < 0 || tx >= target->w) continue;
            // The larger value, not the sum: 0x40 pasted over 0xC0 leaves 0xC0.
            const Uint32 alpha = std::max(from[x] >> 24, to[tx] >> 24);
            to[tx] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
    if (argb != run) SDL_FreeSurface(argb);
}

}  // namespace

RunLayout::RunLayout(const std::vector<FontChain::Run>& runs, int wrapWidth) {
    int descent = 0, height = 0;
    for (const FontChain::Run& run : runs) {
        if (!run.font) continue;
        ascent_ = std::max(ascent_, TTF_FontAscent(run.font));
        // SDL_ttf gives the descent as a negative number, hence the sign change.
        descent = std::max(descent, -TTF_FontDescent(run.font));
        height = std::max(height, TTF_FontHeight(run.font));
        lineSkip_ = std::max(lineSkip_, TTF_FontLineSkip(run.font));
    }
    // Ascents and descents of 20 and 5 in one font, 18 and 9 in another, need 20 + 9 = 29 pixels
    // on a shared baseline, more than either font's own 25 or 27.
    const int lineHeight = std::max(height, ascent_ + descent);
    lineSkip_ = std::max(lineSkip_, lineHeight);
    Wrap(runs, wrapWidth);
    for (const Line& line : lines_) width_ = std::max(width_, Width(line));
    // The last line adds its height, not a skip: three lines with skip 30 and height 29 make 2 *
    // 30 + 29 = 89.
    height_ = lines_.empty() ? 0 : int(lines_.size() - 1) * lineSkip_ + lineHeight;
}

void RunLayout::Wrap(const std::vector<FontChain::Run>& runs, int wrapWidth) {
    Line line;
    bool wrapped = false;  // the line began at a wrap, where a leading space is dropped
    for (const Token& token : Tokens(runs)) {
        if (!token.font) continue;
        if (token.lineFeed) {
            TrimTrailingSpaces(line);
            lines_.push_back(std::move(line));
            line = {};
            wrapped = false;
            continue;
        }
        // A word on a line with no width yet is taken even if it is wider than the wrap width, so
        // long words overflow and are not split.
        if (wrapWidth > 0 && !token.space && Width(line) > 0) {
            // The joined text is measured as a whole, since kerning can make it differ from the
            // sum of its parts.
            Line longer = line;
            Append(longer, token.font, token.text);
            if (Width(longer) > wrapWidth) {
                TrimTrailingSpaces(line);
                lines_.push_back(std::move(line));
                line = {};
                wrapped = true;
            }
        }
        if (token.space && wrapped && line.empty()) continue;
        Append(line, token.font, token.text);
    }
    // The last line is added even when empty, so "a\n" gives two lines.
    TrimTrailingSpaces(line);
    lines_.push_back(std::move(line));
}

int RunLayout::Width(const Line& line) {
    int total = 0;
    for (const FontChain::Run& run : line) {
        int w = 0, h = 0;
        if (!run.text.empty() && TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

// Text of the same font joins the last run, so that it is measured and drawn in one call.
void RunLayout::Append(Line& line, TTF_Font* font, const std::string& text) {
    if (line.empty() || line.back().font != font) line.push_back({font, {}});
    line.back().text += text;
}

void RunLayout::TrimTrailingSpaces(Line& line) {
    while (!line.empty()) {
        std::string& text = line.back().text;
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        // A run left empty is removed and the trimming goes on into the run before it.
        if (!text.empty()) return;
        line.pop_back();
    }
}

// The caller owns the surface and frees it. Text without any width also gives nullptr.
SDL_Surface* RunLayout::Render() const {
    if (width_ <= 0 || height_ <= 0) return nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return nullptr;
    SDL_FillRect(target, nullptr, 0x00FFFFFFu);
    const SDL_Color white{255, 255, 255, 255};
    int top = 0;
    for (const Line& line : lines_) {
        int x = 0;
        for (const FontChain::Run& run : line) {
            SDL_Surface* piece = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
            if (!piece) {
                SDL_FreeSurface(target);
                return nullptr;
            }
            // Lowers a run with a smaller ascent onto the common baseline: 18 against 20 starts 2
            // pixels further down.
            PasteAlpha(piece, target, x, top + ascent_ - TTF_FontAscent(run.font));
            int w = 0, h = 0;
            TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
            // Advances by the measured width, as Width does, so the runs add up to the width the
            // surface was made with.
            x += w;
            SDL_FreeSurface(piece);
        }
        top += lineSkip_;
    }
    return target;
}

}  // namespace engine
