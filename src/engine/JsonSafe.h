#pragma once
// JSON from outside the program (stored records, downloads, configuration) parsed without throwing
// and within bounds: an oversized or too deeply nested text is refused before the parser sees it.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kJsonMaxBytes = 4 * 1024 * 1024;  // far above any record or document we use
inline constexpr int kJsonMaxDepth = 64;

// The parsed document, or none; `error` (when given) then says why.
[[nodiscard]] std::optional<nlohmann::json> ParseJsonSafe(std::string_view text,
                                                          std::size_t maxBytes = kJsonMaxBytes,
                                                          int maxDepth = kJsonMaxDepth,
                                                          std::string* error = nullptr);

// The compact text of a document, or none when it holds a string that is not UTF-8.
[[nodiscard]] std::optional<std::string> DumpJsonSafe(const nlohmann::json& document,
                                                      std::string* error = nullptr);

}  // namespace engine
