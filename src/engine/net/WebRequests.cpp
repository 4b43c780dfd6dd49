/*
 * Runs each web request on its own thread and hands the answer back through the main thread's
 * queue. Get starts a worker that calls Perform, which follows redirects itself, one PerformHop
 * per address, so that UrlPolicy is asked before each connection. The hops share one curl handle,
 * one deadline and one Transfer, through which libcurl's callbacks fill the response and see the
 * cancel flag. After an optional step on the worker the callback is posted, and the thread is
 * joined by a later Get or by the destructor.
 */
#include "engine/net/WebRequests.h"

#include <SDL.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

#include "engine/App.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/UrlPolicy.h"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

// libcurl's global set-up is not thread-safe: done once, on the main thread, before any worker.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What libcurl's callbacks reach through their user pointer. It refers to objects of the running
// Perform call and must not outlive it.
struct Transfer {
    const WebRequest& request;
    const std::atomic<bool>& cancelled;
    WebResponse& response;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never grows past the limit: with maxBytes 100 and 90
    // bytes held, a piece of 10 is taken and one of 11 stops the transfer. This also holds when
    // the server announces no length.
    if (t.response.body.size() + bytes > t.request.maxBytes) {
        t.tooLarge = true;
        return 0;  // aborts the transfer
    }
    t.response.body.append(data, bytes);
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string line(data, size * count);
    if (line.starts_with("HTTP/")) {
        t.response.headers.clear();  // a new answer (after a 100 Continue or a redirect)
        return size * count;
    }
    const auto colon = line.find(':');
    // The blank line that ends the headers has no colon. Skipped lines, and those after the
    // hundredth header, still answer their full size, as anything less would abort the transfer.
    if (colon == std::string::npos || t.response.headers.size() >= 100) return size * count;
    std::string name = line.substr(0, colon);
    // Header names are case-insensitive in HTTP, so they are kept in lower case. The unsigned char
    // matters, as tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    const auto first = value.find_first_not_of(" \t");
    const auto last = value.find_last_not_of(" \t\r\n");
    // For "Content-Type: text/html\r\n" the value is " text/html\r\n", first is 1 and last is 9,
    // which leaves the nine characters "text/html". A value of blanks alone becomes empty.
    value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
    t.response.headers.emplace_back(std::move(name), std::move(value));
    return size * count;
}

// A nonzero answer makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which ErrorOf turns into
// Cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled.load() ? 1 : 0;
}

WebResponse::Error ErrorOf(CURLcode code, const Transfer& t) {
    // Asked before the code, because libcurl reports a stop by OnBody as a mere write error, which
    // would end up as Network. CURLE_FILESIZE_EXCEEDED comes when the announced length is already
    // over the limit.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return WebResponse::Error::TooLarge;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return WebResponse::Error::Timeout;
        case CURLE_ABORTED_BY_CALLBACK:
            return WebResponse::Error::Cancelled;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            return WebResponse::Error::Connect;
        default:
            return WebResponse::Error::Network;
    }
}

// Runs the transfer, looking at `cancelled` at least every kCancelCheckMs: a closing app waits that
// long for a request stuck on a slow server, not the second libcurl's progress calls may take.
constexpr int kCancelCheckMs = 50;
CURLcode PerformCancellable(CURL* curl, const std::atomic<bool>& cancelled) {
    CURLM* multi = curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, curl);
    CURLcode result = CURLE_OK;
    for (int running = 1; running;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        // Looked at before the cancel flag, so a transfer that has just finished keeps its own
        // result.
        if (!running) break;
        if (cancelled) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Sleeps until the connection has something to do or the time is up, so the loop neither
        // spins nor misses a cancel for long.
        curl_multi_poll(multi, nullptr, 0, kCancelCheckMs, nullptr);
    }
    int left = 0;
    // The transfer's own outcome comes only in these messages; curl_multi_perform answers for the
    // multi handle. Without a message, the result set in the loop stands.
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) result = message->data.result;
    // Only detaches the easy handle: Perform owns it and uses it again for the next hop.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
}

// One hop: no redirect is followed here, so every hop's address passes the policy first.
CURLcode PerformHop(CURL* curl, Transfer& t, const std::string& url, long timeoutMs, std::string& nextUrl) {
    // Clears the options of the previous hop, among them the pointer to its header list, which is
    // already freed.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Timeouts based on signals are not thread-safe, and this runs on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Zero would mean no time limit to libcurl, so at least 1 ms is passed.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(t.request.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts the decoded body
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : t.request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    t.response.body.clear();
    const CURLcode code = PerformCancellable(curl, t.cancelled);
    // libcurl does not copy the list, so it has to live until the transfer is over.
    curl_slist_free_all(headers);
    if (code != CURLE_OK) return code;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.response.status);
    // libcurl resolves a relative Location into a full address here, which the policy can then
    // check. The string belongs to the handle, hence the copy into nextUrl. A 3xx answer without a
    // Location leaves nextUrl empty and counts as final.
    char* location = nullptr;
    if (t.response.status >= 300 && t.response.status < 400 &&
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        nextUrl = location;
    return CURLE_OK;
}

}  // namespace

WebRequests::WebRequests(App& app) : app_(app) {
    InitCurlOnce();
}

WebRequests::~WebRequests() {
    // Raised before the joins, so that running transfers stop early and the waiting stays short.
    shared_->cancelled = true;
    for (auto& worker : workers_)
        if (worker.thread.joinable()) worker.thread.join();
}

void WebRequests::Get(WebRequest request, Callback done) {
    Get(std::move(request), nullptr, std::move(done));
}

void WebRequests::Get(WebRequest request, WorkerStep onWorker, Callback done) {
    JoinFinished();
    // Counted before the thread starts and taken back in the posted task, so a request is in
    // flight until its callback is due, not just until its download ends.
    ++shared_->inFlight;
    Worker& worker = workers_.emplace_back();
    worker.thread = std::thread([shared = shared_, finished = worker.finished, &queue = app_.mainThread(),
                                 request = std::move(request), onWorker = std::move(onWorker),
                                 done = std::move(done)]() mutable {
        WebResponse response = Perform(request, shared->cancelled);
        // A cancelled request skips the step but still posts its answer.
        if (onWorker && !shared->cancelled) {
            onWorker(response);
            SDL_TLSCleanup();  // a step that decodes leaves SDL's per-thread error text behind
        }
        queue.Post([shared, response = std::move(response), done = std::move(done)] {
            --shared->inFlight;
            if (done) done(response);
        });
        *finished = true;
    });
}

void WebRequests::JoinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        // The flag is the last thing a worker sets, so this join hardly waits. It is needed all
        // the same: destroying a thread that is still joinable ends the program.
        if (*it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

WebResponse WebRequests::Perform(const WebRequest& request, const std::atomic<bool>& cancelled) {
    WebResponse response;
    response.url = request.url;
    std::string why;
    if (!UrlPolicy::Allowed(request.url, why)) {
        response.error = WebResponse::Error::RefusedAddress;
        response.errorText = "refused " + UrlPolicy::ForLog(request.url) + ": " + why;
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = WebResponse::Error::Network;
        response.errorText = "the web client does not start";
        return response;
    }
    Transfer transfer{request, cancelled, response};
    // One deadline for the whole chain: with 15 seconds allowed and 4 spent on the first hop, the
    // second gets 11. When nothing is left, the next hop counts as timed out without connecting.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(long(request.timeoutSeconds * 1000));
    for (int hop = 0;; ++hop) {
        const long remainingMs = long(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count());
        std::string nextUrl;
        const CURLcode code = remainingMs > 0 ? PerformHop(curl, transfer, response.url, remainingMs, nextUrl)
                                              : CURLE_OPERATION_TIMEDOUT;
        if (code != CURLE_OK) {
            response.error = ErrorOf(code, transfer);
            response.errorText =
                response.error == WebResponse::Error::TooLarge
                    ? "the answer is larger than " + std::to_string(request.maxBytes) + " bytes"
                    : std::string(curl_easy_strerror(code));
            response.body.clear();
            break;
        }
        // The final answer, whatever its HTTP status: a 404 sets no error here and keeps its body.
        if (nextUrl.empty()) break;
        // hop counts from 0: with maxRedirects 5, the redirects of hops 0 to 4 are followed and
        // that of hop 5 is an error, after six requests.
        if (hop + 1 > request.maxRedirects) {
            response.error = WebResponse::Error::TooManyRedirects;
            response.errorText = "more than " + std::to_string(request.maxRedirects) + " redirects";
            response.body.clear();
            break;
        }
        // Checked before response.url moves on, so after a refusal it still names the last address
        // that was contacted.
        if (!UrlPolicy::Allowed(nextUrl, why)) {
            response.error = WebResponse::Error::RefusedAddress;
            response.errorText = "refused the redirect to " + UrlPolicy::ForLog(nextUrl) + ": " + why;
            response.body.clear();
            break;
        }
        response.url = nextUrl;
    }
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace engine
