/*
 * Small helpers over the app's services, plus a strict integer parser that rejects trailing text
 * instead of stopping at it.
 */
#include "platform/core/Utils.h"

#include <charconv>

#include "engine/App.h"
#include "engine/platform/PlatformServices.h"

namespace pz {

void Utils::SentToBack() {
    if (engine::App* app = engine::App::Current()) app->Service<engine::PlatformServices>().MoveToBack();
}

int Utils::GetRandomInt(int max) {
    engine::App* app = engine::App::Current();
    if (!app || max < 1) return 0;
    return app->random().Range(0, max);
}

std::optional<int> Utils::TryParserInt(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but no plus, so one plus is dropped by hand. "+7" gives 7, while
    // "+-7" keeps its plus and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Partly read text counts as no number: "12a" stops at the a, short of the end.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int Utils::ParserInt(std::string_view text, int defVal) {
    return TryParserInt(text).value_or(defVal);
}

}  // namespace pz
