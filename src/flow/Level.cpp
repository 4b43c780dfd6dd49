/*
 * Turns the comma-separated card text of a deal row into integers, all or nothing, and formats a
 * row as one line of text.
 */
#include "flow/Level.h"

#include <fmt/format.h>

#include <charconv>
#include <string_view>

#include "engine/Log.h"

namespace flow {

namespace {

// Spaces are trimmed by hand because from_chars does not skip them, and the number must use up all
// that remains: " 7 " gives 7, while "7x" and a blank text give none.
std::optional<int> ParseDecimal(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::vector<int>> Level::GetCardIds() const {
    if (Cards.empty()) return std::nullopt;
    std::vector<int> ids;
    std::string_view rest = Cards;
    while (true) {
        const auto comma = rest.find(',');
        // Without a comma, substr takes the whole rest, so the last part is parsed here too. A
        // trailing comma leaves an empty part, which rejects the row.
        const auto id = ParseDecimal(rest.substr(0, comma));
        // A damaged row must not become a half deal.
        if (!id) {
            engine::Log::Warning(fmt::format("Level cards malformed, code: {}", Code));
            return std::nullopt;
        }
        ids.push_back(*id);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return ids;
}

std::string Level::ToString() const {
    return fmt::format("Code:{0} Step:{1}, Active:{2}, Card:{3}", Code, Step, Active, Cards);
}

}  // namespace flow
