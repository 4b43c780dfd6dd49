#pragma once
// The configuration table packaged with the game ("Text/default"): a header line, then one
// "key,note,value" line per top-level key. It is the Local source and the fallback of every other.

#include <string>
#include <unordered_map>
#include <vector>

#include "ads/config/RemoteConfigProvider.h"

namespace pz {

class DefaultConfig : public RemoteConfigProvider {
  public:
    static constexpr const char* kResource = "Text/default";

    std::unordered_map<std::string, std::string> defaultParams;
    bool ready = false;

    void Init() override;
    [[nodiscard]] bool Ready() override { return ready; }
    [[nodiscard]] std::string GetValue(const std::string& key) override;
    [[nodiscard]] RemoteMode GetMode() override { return RemoteMode::Local; }

    // The table's lines, split at "\n". A final line feed ends the last line rather than opening an
    // empty one, and a carriage return before a line feed is dropped (a table saved on Windows).
    [[nodiscard]] static std::vector<std::string> Lines(const std::string& text);
    // A line's comma-separated fields, empty ones included.
    [[nodiscard]] static std::vector<std::string> Fields(const std::string& line);
};

}  // namespace pz
