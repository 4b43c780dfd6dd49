/*
 * Reads a sprite atlas's JSON text into pages, a scale and a map of named frames, accepting it
 * whole or not at all. Load checks the file's size and hands the text to Parse, which runs in
 * stages: pages first, then the scale, then the frames, whose rectangles are checked against the
 * pages already read. The helpers report trouble by returning false and leaving a message in
 * Parser::error, and the first failure stops the stages that follow. Parse alone logs that
 * message, then drops the half-filled atlas and returns an empty one.
 */
#include "engine/resources/SpriteAtlas.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

// Comes to 8,388,608 bytes; a file of exactly that size still passes.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;  // far above any atlas we ship
constexpr int kMaxPageSide = 8192;

// Gives the value only if it is a JSON integer within min..max, so 2.0 and "2" are refused. It is
// read as a long long first, so a large number is compared before it is narrowed to int. An
// unsigned value too big for that turns negative and fails too, since no caller passes a min below
// 0.
std::optional<int> IntField(const Json& obj, const char* key, int min, int max) {
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < min || v > max) return std::nullopt;
    return static_cast<int>(v);
}

// Page files must sit beside the JSON: a name with a folder part could point anywhere.
bool IsBareFileName(const std::string& name) {
    // "." and ".." hold no separator yet name folders, so they are refused by name.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

struct Parser {
    std::string_view source;
    std::string error;

    // Returns false so that a check can record its message and leave in one statement.
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Appends to pages in array order, because a frame's "page" is an index into this list. Every
    // earlier entry was pushed, so pages.size() is also the index of the entry being read and can
    // be used in the messages.
    bool ParsePages(const Json& doc, std::vector<SpriteAtlas::Page>& pages) {
        const auto it = doc.find("pages");
        if (it == doc.end() || !it->is_array()) return Fail("no \"pages\" array");
        for (const auto& p : *it) {
            if (!p.is_object()) return Fail("page " + std::to_string(pages.size()) + " is not an object");
            const auto file = p.find("file");
            const auto w = IntField(p, "w", 1, kMaxPageSide), h = IntField(p, "h", 1, kMaxPageSide);
            if (file == p.end() || !file->is_string() || !IsBareFileName(file->get<std::string>()) || !w ||
                !h)
                return Fail("page " + std::to_string(pages.size()) +
                            " needs a bare \"file\" name and \"w\", \"h\"");
            pages.push_back({file->get<std::string>(), *w, *h});
        }
        return true;
    }

    bool ParseFrame(const std::string& name, const Json& f, const std::vector<SpriteAtlas::Page>& pages,
                    SpriteAtlas::Frame& out) {
        if (!f.is_object()) return Fail("frame \"" + name + "\" is not an object");
        // With no pages the upper limit is -1, so every index is refused and the lookup below
        // never runs out of bounds.
        const auto page = IntField(f, "page", 0, static_cast<int>(pages.size()) - 1);
        if (!page) return Fail("frame \"" + name + "\" names no existing page");
        const auto& pg = pages[*page];
        const auto x = IntField(f, "x", 0, pg.width - 1), y = IntField(f, "y", 0, pg.height - 1);
        const auto w = IntField(f, "w", 1, pg.width), h = IntField(f, "h", 1, pg.height);
        // Each field can be in range while the sum is not: on a page 2048 wide, x = 2000 and w =
        // 64 reach 2064 and fail. Both terms are at most 8192, so the sums cannot overflow.
        if (!x || !y || !w || !h || *x + *w > pg.width || *y + *h > pg.height)
            return Fail("frame \"" + name + "\" lies outside its page");
        // Also puts border, nineSlice and pivot back to their defaults, which stay if the optional
        // parts below are absent.
        out = {*page, *x, *y, *w, *h};
        if (const auto b = f.find("border"); b != f.end()) {
            if (!b->is_object()) return Fail("frame \"" + name + "\" has a malformed border");
            const auto l = IntField(*b, "l", 0, *w), r = IntField(*b, "r", 0, *w);
            const auto t = IntField(*b, "t", 0, *h), bt = IntField(*b, "b", 0, *h);
            // Opposite edges may meet but not overlap: 26 + 26 = 52 fits a frame 64 wide, while 40
            // + 40 does not.
            if (!l || !r || !t || !bt || *l + *r > *w || *t + *bt > *h)
                return Fail("frame \"" + name + "\" has a border larger than the frame");
            out.border = {*l, *r, *t, *bt};
            // A border of four zeros is valid but leaves the frame an ordinary, unsliced one.
            out.nineSlice = *l || *r || *t || *bt;
        }
        if (const auto p = f.find("pivot"); p != f.end()) {
            const auto px = p->is_object() ? p->find("x") : p->end();
            const auto py = p->is_object() ? p->find("y") : p->end();
            // The order matters: px and py are dereferenced only once both are known to exist. The
            // pivot's range is not limited, so it may lie outside the frame.
            if (!p->is_object() || px == p->end() || py == p->end() || !px->is_number() || !py->is_number())
                return Fail("frame \"" + name + "\" has a malformed pivot");
            out.pivotX = px->get<float>();
            out.pivotY = py->get<float>();
        }
        return true;
    }
};

}  // namespace

SpriteAtlas SpriteAtlas::Parse(std::string_view text, std::string_view source) {
    Parser parser{source, {}};
    SpriteAtlas atlas;
    // The last argument turns exceptions off; bad syntax yields a discarded value, which is tested
    // on the next line.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    bool ok = !doc.is_discarded() && doc.is_object();
    if (!ok) parser.error = "not a JSON object";
    if (ok) ok = parser.ParsePages(doc, atlas.pages_);
    if (ok) {
        // The scale is optional and stays 1 when absent, but one that is present and not positive
        // rejects the whole atlas.
        if (const auto s = doc.find("scale"); s != doc.end()) {
            if (s->is_number() && s->get<double>() > 0) {
                atlas.scale_ = s->get<float>();
            } else {
                ok = parser.Fail("\"scale\" must be a positive number");
            }
        }
    }
    if (ok) {
        const auto frames = doc.find("frames");
        if (frames == doc.end() || !frames->is_object()) {
            ok = parser.Fail("no \"frames\" object");
        } else {
            // Testing ok in the loop condition stops at the first bad frame, so its message is not
            // overwritten by a later one.
            for (auto it = frames->begin(); ok && it != frames->end(); ++it) {
                Frame frame;
                ok = parser.ParseFrame(it.key(), it.value(), atlas.pages_, frame);
                if (ok) atlas.frames_.emplace(it.key(), frame);
            }
        }
    }
    if (!ok) {
        Log::Error(fmt::format("SpriteAtlas: {}: {}", source, parser.error));
        return {};
    }
    return atlas;
}

SpriteAtlas SpriteAtlas::Load(const std::filesystem::path& path) {
    // Opening at the end lets tellg give the size before anything is allocated; seekg then returns
    // to the start for the read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        Log::Error(fmt::format("SpriteAtlas: {}: cannot open", path.string()));
        return {};
    }
    const auto size = static_cast<std::uintmax_t>(file.tellg());
    if (size > kMaxFileBytes) {
        Log::Error(fmt::format("SpriteAtlas: {}: file too large ({} bytes)", path.string(), size));
        return {};
    }
    file.seekg(0);
    std::string text(size, '\0');
    file.read(text.data(), static_cast<std::streamsize>(size));
    return Parse(text, path.string());
}

// The pointer leads into this atlas's own map, so it must not outlive the atlas. An unknown name
// gives null.
const SpriteAtlas::Frame* SpriteAtlas::Find(std::string_view name) const {
    const auto it = frames_.find(std::string(name));
    return it == frames_.end() ? nullptr : &it->second;
}

}  // namespace engine
