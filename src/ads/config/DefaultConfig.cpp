/*
 * Loads the packaged table into a map and answers lookups from it: Init reads the resource, Lines
 * and Fields cut it up, and GetValue gives an empty string until ready is set or for an unknown
 * key.
 */
#include "ads/config/DefaultConfig.h"

#include "engine/App.h"
#include "engine/resources/Resources.h"
#include "platform/core/PzLog.h"

namespace pz {

std::vector<std::string> DefaultConfig::Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// There is no quoting, so a comma inside a value ends it: "k,note,a,b" has four fields and Init
// takes only "a".
std::vector<std::string> DefaultConfig::Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

void DefaultConfig::Init() {
    engine::App* app = engine::App::Current();
    if (!app) return;
    const auto text = app->Service<engine::Resources>().LoadText(kResource);
    // Without a table ready stays false, which keeps AdConfig from swapping this source in as its
    // fallback.
    if (!text) return;
    const auto lines = Lines(*text);
    // Starts at 1 to pass over the header line.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            PzLog::Warning("default line : " + std::to_string(i) + " is empty!");
            continue;
        }
        auto fields = Fields(lines[i]);
        if (fields.size() < 3) continue;
        // A repeated key keeps the value of its last line.
        defaultParams[fields[0]] = std::move(fields[2]);
    }
    ready = true;
}

std::string DefaultConfig::GetValue(const std::string& key) {
    if (!ready) return "";
    const auto it = defaultParams.find(key);
    return it == defaultParams.end() ? "" : it->second;
}

}  // namespace pz
