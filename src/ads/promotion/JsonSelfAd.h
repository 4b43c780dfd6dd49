#pragma once
// The promotion document as the server sends it:
//   {"icon": ["a.png,2,com.pz.a", ...],
//    "app": [{"id": "com.pz.a", "url": "market://details?id=com.pz.a", "priority": 1, "title": "",
//             "desc": "", "reward": 0, "portrait_pic": ["a_1.png,1", ...]}, ...]}
// A text that is not such a document is refused whole; a missing field keeps its default. The lists are
// bounded, so a document of ten thousand apps cannot keep the game busy for minutes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

struct JsonSelfAdJsonApp {
    std::string id;
    std::string url;
    int priority = 0;
    std::string title;
    std::string desc;
    int reward = 0;
    std::vector<std::string> portrait_pic;
};

struct JsonSelfAd {
    static constexpr std::size_t kMaxIcons = 64;
    static constexpr std::size_t kMaxApps = 32;
    static constexpr std::size_t kMaxPictures = 8;  // per app

    std::vector<std::string> icon;
    std::vector<JsonSelfAdJsonApp> app;
    // Entries past the bounds that were left out (for the one log line that says so).
    std::size_t droppedEntries = 0;

    // The document, or none with the reason.
    [[nodiscard]] static std::optional<JsonSelfAd> FromJson(std::string_view text, std::string& why);
};

// One entry of a list ("file,priority,packageId" or "file,priority"), split at ",".
struct SelfAdEntry {
    std::string file;
    int priority = 1;
    std::string packageId;

    enum class Refusal { None, BadPriority, UnsafeFile };

    // The entry, or none with the reason: a priority that is not a whole number (which ends the reading
    // of the document), or a file name that could reach outside its folder (which skips the entry).
    [[nodiscard]] static std::optional<SelfAdEntry> Parse(std::string_view entry, Refusal& refusal,
                                                          std::string& why);
    // A bare file name: letters, digits, "." "_" "-", not starting with "."; never a path or a query.
    [[nodiscard]] static bool IsSafeFileName(std::string_view file);
};

}  // namespace pz
