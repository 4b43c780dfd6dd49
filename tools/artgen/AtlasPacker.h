#pragma once
// Packs sprites into atlas pages (shelf packing, tallest first, each sprite group on pages of its own) and
// writes the pages as PNG with a JSON frame table beside them:
//   {"version":1, "scale":S, "pages":[{"file":"Card.png","w":W,"h":H}],
//    "frames":{"name":{"page":0,"x":0,"y":0,"w":10,"h":10,
//                      "border":{"l":0,"r":0,"t":0,"b":0}, "pivot":{"x":0.5,"y":0.5}}}}
// "scale" is pixels per reference unit; "border" appears only on nine-slice frames.

#include "Sprite.h"

#include <string>
#include <vector>

namespace artgen {

class AtlasPacker {
  public:
    struct Options {
        int pageWidth = 2048;
        int maxPageHeight = 4096;
        bool pagePerSprite = false;  // big pictures shown one at a time (backgrounds) load alone
        double scale = 1.0;
    };

    explicit AtlasPacker(Options options) : options_(options) {}

    void Add(Sprite sprite) { sprites_.push_back(std::move(sprite)); }
    [[nodiscard]] const std::vector<Sprite>& Sprites() const { return sprites_; }

    // Writes dir/name.json and its pages (name.png, or name_0.png, name_1.png... when there are
    // several; one page per sprite uses the sprite names). Answers false on an I/O failure.
    bool Write(const std::string& dir, const std::string& name);
    [[nodiscard]] long long PixelCount() const { return pixels_; }
    [[nodiscard]] int PageCount() const { return pageCount_; }

  private:
    struct Placement {
        const Sprite* sprite;
        int page, x, y;
    };
    std::vector<Placement> Place(std::vector<int>& pageHeights) const;
    // Shelf-packs sprites onto new pages after the existing ones.
    void ShelfPack(const std::vector<const Sprite*>& sprites, std::vector<Placement>& placed,
                   std::vector<int>& pageHeights) const;

    Options options_;
    std::vector<Sprite> sprites_;
    long long pixels_ = 0;
    int pageCount_ = 0;
};

}  // namespace artgen
