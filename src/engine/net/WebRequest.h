#pragma once
// One HTTP GET as the game asks for it, with the bounds every download keeps.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebRequest {
    std::string url;  // https, or http to this machine only (test servers)
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 15;        // the whole exchange, redirects and body included
    double connectTimeoutSeconds = 5;  // each connection
    std::size_t maxBytes = 1024 * 1024;
    int maxRedirects = 5;
};

}  // namespace engine
