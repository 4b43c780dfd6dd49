#pragma once
// What came of a web request: a status and a body, or the reason there is none.

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebResponse {
    enum class Error {
        None,              // an HTTP answer arrived (any status)
        RefusedAddress,    // not https, and not http to this machine
        Connect,           // no connection (refused, reset, unknown host, TLS)
        Timeout,           // the total or the connect time ran out
        TooLarge,          // the body passed the size cap
        TooManyRedirects,  // more hops than the redirect limit
        Network,           // the connection broke during the exchange
        Cancelled,         // the app closed first
    };

    Error error = Error::None;
    long status = 0;  // the HTTP status of the last hop
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // of the last hop; names in lower case
    std::string errorText;                                     // for the log, when error is not None
    std::string url;                                           // the address of the last hop

    // A 2xx answer.
    [[nodiscard]] bool ok() const { return error == Error::None && status >= 200 && status < 300; }
    // The first header of that name (lower case), or "".
    [[nodiscard]] std::string Header(const std::string& lowerCaseName) const {
        for (const auto& [name, value] : headers)
            if (name == lowerCaseName) return value;
        return "";
    }
    // One line for the log: the error, or the status of an answer that is not 2xx.
    [[nodiscard]] std::string Describe() const {
        if (error != Error::None) return errorText;
        return "HTTP " + std::to_string(status);
    }
};

}  // namespace engine
