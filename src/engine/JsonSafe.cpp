/*
 * Turns JSON text into a document and back, giving an empty optional where the library would
 * throw. Parsing checks the size first, then scans the nesting without recursion, and only then
 * runs the recursive-structure parser. Each failure fills the caller's error text if one was
 * passed.
 */
#include "engine/JsonSafe.h"

#include <fmt/format.h>

namespace engine {
namespace {

void Tell(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The deepest nesting of arrays and objects, counted outside strings; stops once past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so the quote in "a\"[" does not end the
            // string and the bracket is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With a limit of 64 the scan ends at the 65th open level and returns 65, which the
            // caller refuses; exactly 64 passes.
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            // Stray closers can take the count below zero, but the parser rejects such text.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<nlohmann::json> ParseJsonSafe(std::string_view text, std::size_t maxBytes, int maxDepth,
                                            std::string* error) {
    if (text.size() > maxBytes) {
        Tell(error, fmt::format("JSON text of {} bytes is over the limit of {}", text.size(), maxBytes));
        return std::nullopt;
    }
    if (NestingDepth(text, maxDepth) > maxDepth) {
        Tell(error, fmt::format("JSON nested deeper than {} levels", maxDepth));
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        Tell(error, e.what());
        return std::nullopt;
    }
}

std::optional<std::string> DumpJsonSafe(const nlohmann::json& document, std::string* error) {
    try {
        return document.dump();
    } catch (const std::exception& e) {
        Tell(error, e.what());
        return std::nullopt;
    }
}

}  // namespace engine
