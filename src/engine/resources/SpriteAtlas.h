#pragma once
// The frame table of a sprite atlas: which page (PNG) holds each named sprite and where, with its
// optional nine-slice border and pivot. Written by tools/artgen as "<atlas>.json":
//   {"version":1, "scale":4, "pages":[{"file":"Card.png","w":2048,"h":1068}],
//    "frames":{"card_face":{"page":0,"x":2,"y":2,"w":64,"h":64,
//                           "border":{"l":26,"r":26,"t":26,"b":26}, "pivot":{"x":0.5,"y":0.5}}}}
// "scale" is pixels per reference unit. Loading the page pictures is the renderer's job.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteAtlas {
  public:
    struct Page {
        std::string file;  // a bare file name beside the JSON
        int width = 0;
        int height = 0;
    };
    struct Border {
        int l = 0, r = 0, t = 0, b = 0;
    };
    struct Frame {
        int page = 0;
        int x = 0, y = 0, w = 0, h = 0;
        Border border{};
        bool nineSlice = false;
        float pivotX = 0.5f, pivotY = 0.5f;
    };

    // Parses a frame table; anything malformed logs one error naming `source` and answers an
    // empty atlas.
    static SpriteAtlas Parse(std::string_view text, std::string_view source);
    // Reads and parses "<path>"; a missing or oversized file also answers an empty atlas.
    static SpriteAtlas Load(const std::filesystem::path& path);

    [[nodiscard]] const Frame* Find(std::string_view name) const;
    [[nodiscard]] const std::vector<Page>& pages() const { return pages_; }
    [[nodiscard]] const std::unordered_map<std::string, Frame>& frames() const { return frames_; }
    [[nodiscard]] float scale() const { return scale_; }
    [[nodiscard]] bool empty() const { return frames_.empty(); }

  private:
    std::vector<Page> pages_;
    std::unordered_map<std::string, Frame> frames_;
    float scale_ = 1.f;
};

}  // namespace engine
