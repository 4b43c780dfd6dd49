#include "analytics/AnalyticsRecord.h"

namespace pz {

std::string AnalyticsRecord::Bounded(std::string_view text) {
    if (text.size() <= kMaxTextBytes) return std::string(text);
    std::size_t end = kMaxTextBytes;
    // Back off continuation bytes (10xxxxxx) so the cut lands on the start of a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

std::string AnalyticsRecord::ToLine(const std::string& id) const {
    nlohmann::json line = nlohmann::json::object();
    line["id"] = id;
    line["time"] = timeMs;
    line["provider"] = provider;
    line["event"] = event;
    line["params"] = params;
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pz
