#pragma once
// Which addresses the game may download from: https anywhere, plain http only to this machine
// (the local servers of tests and development). Every redirect hop is checked again.

#include <string>

namespace engine {

class UrlPolicy {
  public:
    // True when `url` may be fetched; otherwise `why` says what is wrong with it.
    [[nodiscard]] static bool Allowed(const std::string& url, std::string& why);
    // The address as it may be logged: without its query, where service keys travel.
    [[nodiscard]] static std::string ForLog(const std::string& url) { return url.substr(0, url.find('?')); }
};

}  // namespace engine
