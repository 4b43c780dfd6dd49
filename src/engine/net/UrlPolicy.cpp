/*
 * Judges an address by the scheme and host that libcurl's URL parser finds in it, and gives a
 * reason with each refusal.
 */
#include "engine/net/UrlPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

namespace engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
// Frees a string handed out by curl_url_get; curl_free accepts null, so one that was never filled
// is fine.
struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

// Only literal loopback addresses and "localhost": a name like "127.example.com" is somebody else's.
bool IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

}  // namespace

bool UrlPolicy::Allowed(const std::string& url, std::string& why) {
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    // Without flags the parser neither adds nor guesses a scheme, so "example.com/a" fails here.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        why = "not a valid address";
        return false;
    }
    CurlText scheme, host;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK) {
        why = "an address without a scheme or host";
        return false;
    }
    const std::string schemeName = scheme.text;
    if (schemeName == "https") return true;
    if (schemeName == "http" && IsLoopback(host.text)) return true;
    why =
        schemeName == "http" ? "plain http is only allowed to this machine" : schemeName + " is not allowed";
    return false;
}

}  // namespace engine
