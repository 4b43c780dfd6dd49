// The promotion document from the server, and the "file,priority,packageId" entries inside it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "ads/promotion/JsonSelfAd.h"

// Tries the same bytes twice: as one bare entry, then as a whole document whose icon and
// portrait_pic strings go back through CheckEntry. Refused input ends normally; a trap means a
// parser broke its contract.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

namespace {

void CheckEntry(const std::string& text) {
    pz::SelfAdEntry::Refusal refusal{};
    std::string why;
    const auto entry = pz::SelfAdEntry::Parse(text, refusal, why);
    if (!entry) {
        // Both start out blank, so a Parse that refuses without setting the code and the text
        // traps here.
        if (refusal == pz::SelfAdEntry::Refusal::None || why.empty()) __builtin_trap();
        return;
    }
    // A file name that is kept can only name a file inside its folder.
    const std::string& file = entry->file;
    // The empty test must come first, since front() on an empty string is undefined. A kept
    // "a/b.png" would trap on the slash, ".png" on its leading dot.
    if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
        file.find('\0') != std::string::npos || file.front() == '.' || file.find('%') != std::string::npos ||
        file.find('?') != std::string::npos || file.find(':') != std::string::npos)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    CheckEntry(text);
    std::string why;
    const auto document = pz::JsonSelfAd::FromJson(text, why);
    if (!document) return 0;
    if (document->icon.size() > pz::JsonSelfAd::kMaxIcons || document->app.size() > pz::JsonSelfAd::kMaxApps)
        __builtin_trap();
    for (const auto& entry : document->icon) CheckEntry(entry);
    for (const auto& app : document->app) {
        if (app.portrait_pic.size() > pz::JsonSelfAd::kMaxPictures) __builtin_trap();
        for (const auto& entry : app.portrait_pic) CheckEntry(entry);
    }
    return 0;
}
