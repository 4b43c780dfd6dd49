#pragma once
// Shared set-up of the fuzz targets: quiet logs, a headless app that touches no file, and the input
// cut into fields.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/App.h"
#include "engine/LocalDateTime.h"
#include "engine/Log.h"

namespace fuzz {

// Log lines cost more than the parsers; a fuzzer that prints every input crawls.
inline void QuietLogs() {
    engine::Log::SetEnabled(false);
}

// No data folder: the prefs live in memory. A fixed date and seed keep every run the same.
inline engine::AppOptions HeadlessOptions() {
    engine::AppOptions options;
    options.now = engine::DateTime{2027, 3, 14, 10, 0, 0};
    options.seed = 1;
    options.language = "en";
    return options;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The parts of `text` between `separator`s; never more than `most` (the last takes the rest).
inline std::vector<std::string> Fields(std::string_view text, char separator, std::size_t most) {
    std::vector<std::string> fields;
    while (fields.size() + 1 < most) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos) break;
        fields.emplace_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    fields.emplace_back(text);
    return fields;
}

}  // namespace fuzz
