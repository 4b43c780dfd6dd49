#pragma once
// One event as a service hands it to the desktop journal: the provider's file, the event's name and
// its parameters. Strings are cut to kMaxTextBytes on the main thread, so a huge value costs
// nothing more than a short one.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pz {

struct AnalyticsRecord {
    static constexpr std::size_t kMaxTextBytes = 4096;

    const char* provider = "";  // a constant: the name of the provider's file
    std::string event;
    nlohmann::json params = nlohmann::json::object();
    std::int64_t timeMs = 0;  // wall clock, milliseconds since the Unix epoch

    // `text` cut to at most kMaxTextBytes, never inside a UTF-8 sequence.
    [[nodiscard]] static std::string Bounded(std::string_view text);
    // The line written to the file (no newline): id, time, provider, event, params. Invalid UTF-8
    // becomes U+FFFD, so every line is valid JSON whatever the game passed.
    [[nodiscard]] std::string ToLine(const std::string& id) const;
};

}  // namespace pz
