/*
 * Packs sprites into atlas pages and writes them as PNG files with a JSON table that tells where
 * each frame lies. Write drives it: Place gives every sprite a page and a position, with ShelfPack
 * laying out one group at a time, then the pages are sized, painted, compressed and listed.
 * Placements point into the packer's own sprite list, so that list must not change while Write
 * runs. With pagePerSprite set, shelves, padding and extrusion are skipped and each sprite fills a
 * page by itself.
 */
#include "AtlasPacker.h"

#include "PngWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>

namespace artgen {
namespace {

constexpr int kPadding = 2;  // one pixel of extruded edge plus one clear pixel between frames

// Repeats the frame's outer pixels into the padding so bilinear sampling at the edges never
// pulls in a neighbour.
void Extrude(Surface& page, int x, int y, int w, int h) {
    // The pixels are changed behind cairo's back, so its pending drawing is flushed first and the
    // surface is marked dirty at the end.
    cairo_surface_flush(page.Raw());
    auto* data = cairo_image_surface_get_data(page.Raw());
    const int stride = cairo_image_surface_get_stride(page.Raw());
    auto px = [&](int px, int py) -> std::uint32_t& {
        return *reinterpret_cast<std::uint32_t*>(data + py * stride + px * 4);
    };
    const int pw = page.Width(), ph = page.Height();
    for (int i = x; i < x + w; ++i) {
        if (y > 0) px(i, y - 1) = px(i, y);
        if (y + h < ph) px(i, y + h) = px(i, y + h - 1);
    }
    // Runs from one row above the frame to one row below and clamps back to its first and last
    // row, so the corner pixels are filled as well.
    for (int j = std::max(0, y - 1); j < std::min(ph, y + h + 1); ++j) {
        const int sj = std::clamp(j, y, y + h - 1);
        if (x > 0) px(x - 1, j) = px(x, sj);
        if (x + w < pw) px(x + w, j) = px(x + w - 1, sj);
    }
    cairo_surface_mark_dirty(page.Raw());
}

}  // namespace

// Fills shelves from left to right, each as tall as its tallest sprite. On a page 100 wide,
// sprites of 40 x 30, 40 x 20 and 40 x 10 start with x 2 and 44 on the first shelf; the third
// would need 86 + 40 + 2 = 128, so it opens a shelf at y = 2 + 30 + 2 = 34. The page height
// becomes 34 + 10 + 2 = 46. Each call begins a new page, which keeps groups apart.
void AtlasPacker::ShelfPack(const std::vector<const Sprite*>& sprites, std::vector<Placement>& placed,
                            std::vector<int>& pageHeights) const {
    int page = static_cast<int>(pageHeights.size()), shelfY = kPadding, shelfH = 0, cursorX = kPadding;
    pageHeights.push_back(0);
    for (const auto* s : sprites) {
        const int w = s->image->Width(), h = s->image->Height();
        if (cursorX + w + kPadding > options_.pageWidth) {
            shelfY += shelfH + kPadding;
            cursorX = kPadding;
            shelfH = 0;
        }
        if (shelfY + h + kPadding > options_.maxPageHeight) {
            ++page;
            pageHeights.push_back(0);
            shelfY = kPadding;
            cursorX = kPadding;
            shelfH = 0;
        }
        placed.push_back({s, page, cursorX, shelfY});
        cursorX += w + kPadding;
        shelfH = std::max(shelfH, h);
        pageHeights[page] = std::max(pageHeights[page], shelfY + h + kPadding);
    }
}

std::vector<AtlasPacker::Placement> AtlasPacker::Place(std::vector<int>& pageHeights) const {
    std::vector<const Sprite*> order;
    for (const auto& s : sprites_) order.push_back(&s);
    std::vector<Placement> placed;
    if (options_.pagePerSprite) {
        // The page number equals the position in the list, and Write relies on that when it looks
        // up placed[p].
        for (const auto* s : order) {
            placed.push_back({s, static_cast<int>(pageHeights.size()), 0, 0});
            pageHeights.push_back(s->image->Height());
        }
        return placed;
    }
    if (order.empty()) return placed;
    // The shared group first, then the others in the order they were added; tallest first within each.
    std::vector<std::string> groups;
    for (const auto* s : order)
        if (std::find(groups.begin(), groups.end(), s->group) == groups.end()) groups.push_back(s->group);
    std::stable_partition(groups.begin(), groups.end(), [](const std::string& g) { return g.empty(); });
    pageHeights.clear();
    for (const auto& group : groups) {
        std::vector<const Sprite*> members;
        for (const auto* s : order)
            if (s->group == group) members.push_back(s);
        std::stable_sort(members.begin(), members.end(), [](const Sprite* a, const Sprite* b) {
            return a->image->Height() > b->image->Height();
        });
        ShelfPack(members, placed, pageHeights);
    }
    return placed;
}

bool AtlasPacker::Write(const std::string& dir, const std::string& name) {
    std::vector<int> heights;
    const auto placed = Place(heights);
    pageCount_ = static_cast<int>(heights.size());
    pixels_ = 0;

    std::vector<std::unique_ptr<Surface>> pages;
    std::vector<std::string> files;
    for (int p = 0; p < pageCount_; ++p) {
        int width = options_.pageWidth;
        if (options_.pagePerSprite) {
            width = placed[p].sprite->image->Width();
            files.push_back(placed[p].sprite->name + ".png");
        } else {
            // A page of one small group is only as wide as it needs to be.
            int used = 0;
            for (const auto& pl : placed)
                if (pl.page == p) used = std::max(used, pl.x + pl.sprite->image->Width() + kPadding);
            // Rounded up to a multiple of 4, as 46 becomes 48, but not past the page width.
            width = std::min(options_.pageWidth, (used + 3) / 4 * 4);
            files.push_back(pageCount_ == 1 ? name + ".png" : name + "_" + std::to_string(p) + ".png");
        }
        const int height = options_.pagePerSprite ? heights[p] : (heights[p] + 3) / 4 * 4;
        pages.push_back(std::make_unique<Surface>(width, height));
        pixels_ += static_cast<long long>(width) * height;
    }

    nlohmann::json frames = nlohmann::json::object();
    for (const auto& pl : placed) {
        auto& page = *pages[pl.page];
        const auto& img = *pl.sprite->image;
        // SOURCE copies colour and alpha as they are instead of blending them with the page.
        cairo_set_operator(page.Cr(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(page.Cr(), img.Raw(), pl.x, pl.y);
        cairo_rectangle(page.Cr(), pl.x, pl.y, img.Width(), img.Height());
        cairo_fill(page.Cr());
        if (!options_.pagePerSprite) Extrude(page, pl.x, pl.y, img.Width(), img.Height());

        nlohmann::json f = {
            {"page", pl.page},   {"x", pl.x},
            {"y", pl.y},         {"w", img.Width()},
            {"h", img.Height()}, {"pivot", {{"x", pl.sprite->pivotX}, {"y", pl.sprite->pivotY}}}};
        if (pl.sprite->IsNineSlice()) {
            const auto& b = pl.sprite->border;
            f["border"] = {{"l", b.l}, {"r", b.r}, {"t", b.t}, {"b", b.b}};
        }
        // Names are keys: a second sprite of the same name replaces the first one's entry.
        frames[pl.sprite->name] = std::move(f);
    }

    nlohmann::json doc = {{"version", 1}, {"scale", options_.scale}, {"frames", std::move(frames)}};
    doc["pages"] = nlohmann::json::array();
    // Pages compress independently: deflate them in parallel.
    std::vector<std::future<bool>> written;
    for (int p = 0; p < pageCount_; ++p)
        written.push_back(std::async(std::launch::async,
                                     [&, p] { return PngWriter::Write(*pages[p], dir + "/" + files[p]); }));
    // Results are taken in page order, so the index in this list matches each frame's page number.
    // On an early return the remaining futures still wait for their tasks, which read pages and
    // files by reference.
    for (int p = 0; p < pageCount_; ++p) {
        if (!written[p].get()) {
            std::fprintf(stderr, "artgen: cannot write %s/%s\n", dir.c_str(), files[p].c_str());
            return false;
        }
        doc["pages"].push_back({{"file", files[p]}, {"w", pages[p]->Width()}, {"h", pages[p]->Height()}});
    }
    // The table is written last, so a failed page leaves no new table behind.
    std::ofstream out(dir + "/" + name + ".json");
    out << doc.dump(1) << '\n';
    return static_cast<bool>(out);
}

}  // namespace artgen
