/*
 * Fetched values pass through two maps: FetchAsync sends the request, OnAnswer parses the body
 * into fetched_, and only ActivateAsync copies that to active_, which Keys and GetValue read ahead
 * of defaults_. Fetch outcomes go through Finish, which records the status, saves the state unless
 * the fetch is pending, and posts the callback. The constructor loads the saved state, so an
 * earlier fetchTime or throttledEndTime already steers the first fetch. An instance must be owned
 * by a shared_ptr before FetchAsync is called, because the answer finds its way back through
 * weak_from_this.
 */
#include "ads/config/HttpRemoteConfigService.h"

#include <charconv>
#include <fstream>

#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "engine/net/UrlPolicy.h"
#include "engine/net/WebRequests.h"
#include "engine/resources/Resources.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

nlohmann::json ToJson(const RemoteConfigService::Map& map) {
    // Starts as an object, not as null, so an empty map is stored as {}.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : map) out[key] = value;
    return out;
}

RemoteConfigService::Map FromJson(const nlohmann::json& document) {
    RemoteConfigService::Map map;
    // A section that is not an object gives an empty map, and entries that are not strings are
    // dropped, so a damaged part of the state costs only itself.
    if (!document.is_object()) return map;
    for (const auto& [key, value] : document.items())
        if (value.is_string()) map.emplace(key, value.get<std::string>());
    return map;
}

// A missing key or a non-integer such as 1.5 reads as 0, which FetchAsync takes as "no good fetch
// yet" for fetchTime and "not throttled" for throttledEndTime.
std::int64_t IntOf(const nlohmann::json& document, const char* key) {
    const auto it = document.find(key);
    return it != document.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// Retry-After in seconds (the date form counts as absent); bounded so a hostile answer cannot lock
// the fetch out for years.
std::int64_t ThrottleSeconds(const std::string& retryAfter) {
    std::int64_t seconds = 0;
    // The whole text must be a number: "120" gives 120 and "999999" is cut to 86400, while "120s",
    // "-5" and a number too big for 64 bits give the default of 60.
    const auto [end, ec] = std::from_chars(retryAfter.data(), retryAfter.data() + retryAfter.size(), seconds);
    if (retryAfter.empty() || ec != std::errc() || end != retryAfter.data() + retryAfter.size() ||
        seconds < 0)
        return HttpRemoteConfigService::kDefaultThrottleSeconds;
    return std::min(seconds, HttpRemoteConfigService::kLongestThrottleSeconds);
}

}  // namespace

HttpRemoteConfigService::HttpRemoteConfigService(engine::App& app, std::string url)
    : app_(app), url_(std::move(url)) {
    LoadState();
}

void HttpRemoteConfigService::Post(std::function<void()> task) const {
    app_.mainThread().Post(std::move(task));
}

std::int64_t HttpRemoteConfigService::Now() const {
    return app_.localTime().Now().SecondsSinceEpoch();
}

void HttpRemoteConfigService::SetDefaultsAsync(Map defaults, std::function<void()> done) {
    defaults_ = std::move(defaults);
    Post(std::move(done));
}

void HttpRemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration,
                                         std::function<void(TaskState)> done) {
    const std::int64_t now = Now();
    // Checked ahead of the cache, so during a throttle even a caller whose cached values are fresh
    // gets a Throttled failure.
    if (info_.throttledEndTime > now) {
        Finish(LastFetchStatus::Failure, FetchFailureReason::Throttled, done);
        return;
    }
    // With fetchTime 1000 and an expiration of 3600, the cache serves up to 4599 and 4600 fetches
    // again. A clock set back before fetchTime also fetches, since the age would be negative and
    // pass as fresh. An expiration of 0 leaves no fresh moment.
    if (info_.fetchTime > 0 && now >= info_.fetchTime && now - info_.fetchTime < cacheExpiration.count()) {
        Finish(LastFetchStatus::Success, info_.lastFetchFailureReason, done);  // the cached values serve
        return;
    }
    // One request runs at a time. A second caller is not queued for its answer: its callback gets
    // Faulted at once, while Info() shows Pending.
    if (fetching_) {
        Finish(LastFetchStatus::Pending, info_.lastFetchFailureReason, done);
        return;
    }
    // Set before the request goes out, so that OnAnswer is what clears it.
    fetching_ = true;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    engine::WebRequest request;
    request.url = url_;
    request.maxBytes = kMaxDocumentBytes;
    request.headers = {{"Accept", "application/json"}};
    // The request holds no ownership: if the service is gone when the answer comes, the answer is
    // dropped and done is not called.
    std::weak_ptr<HttpRemoteConfigService> weak = weak_from_this();
    app_.Service<engine::WebRequests>().Get(request, [weak, done](const engine::WebResponse& response) {
        if (auto self = weak.lock()) self->OnAnswer(response, done);
    });
}

void HttpRemoteConfigService::OnAnswer(const engine::WebResponse& response,
                                       const std::function<void(TaskState)>& done) {
    fetching_ = false;
    const std::string where = engine::UrlPolicy::ForLog(url_);
    // Handled before the general failure path, since a 429 must also set the throttle's end: at
    // time 1000 a Retry-After of "120" blocks fetches until 1120.
    if (response.error == engine::WebResponse::Error::None && response.status == 429) {
        info_.throttledEndTime = Now() + ThrottleSeconds(response.Header("retry-after"));
        PzLog::Warning("remote config: " + where + " throttles fetches (HTTP 429)");
        Finish(LastFetchStatus::Failure, FetchFailureReason::Throttled, done);
        return;
    }
    // Starts as the response's own description, which stands when the request failed; ParseEntries
    // replaces it when the body is at fault.
    std::string why = response.Describe();
    const auto entries = response.ok() ? ParseEntries(response.body, why) : std::nullopt;
    if (!entries) {
        PzLog::Warning("remote config: no values from " + where + ": " + why);
        Finish(LastFetchStatus::Failure, FetchFailureReason::Error, done);
        return;
    }
    // Reached only when the whole document parsed, so a failed fetch leaves the earlier values and
    // fetchTime as they were. fetchTime must be set before Finish, which writes it to disk.
    fetched_ = *entries;
    info_.fetchTime = Now();
    Finish(LastFetchStatus::Success, info_.lastFetchFailureReason, done);
}

void HttpRemoteConfigService::Finish(LastFetchStatus status, FetchFailureReason reason,
                                     const std::function<void(TaskState)>& done) {
    info_.lastFetchStatus = status;
    info_.lastFetchFailureReason = reason;
    // A pending result changes nothing that is stored, so the write is skipped.
    if (status != LastFetchStatus::Pending) SaveState();
    const TaskState state = status == LastFetchStatus::Success ? TaskState::Completed : TaskState::Faulted;
    // The lambda copies done, because the reference may no longer be valid when the task runs.
    if (done) Post([done, state] { done(state); });
}

void HttpRemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    // Applied at once, so whoever reads right after the call already sees the fetched values.
    const bool changed = fetched_ != active_;
    active_ = fetched_;
    // Saves only on a real difference, so activating the same values again does not touch the
    // disk.
    if (changed) SaveState();
    if (done) Post([done, changed] { done(changed); });
}

std::vector<std::string> HttpRemoteConfigService::Keys() const {
    // Active keys come first, then defaults not among them, so no key appears twice but the list
    // as a whole is not sorted: active {b} and defaults {a, b} give b, a.
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_) keys.push_back(key);
    for (const auto& [key, value] : defaults_)
        if (!active_.contains(key)) keys.push_back(key);
    return keys;
}

ConfigValue HttpRemoteConfigService::GetValue(const std::string& key) const {
    // Presence decides, not content: an active value that is an empty text still hides the
    // default.
    if (const auto it = active_.find(key); it != active_.end()) return {it->second};
    if (const auto it = defaults_.find(key); it != defaults_.end()) return {it->second};
    return {};
}

std::optional<RemoteConfigService::Map> HttpRemoteConfigService::ParseEntries(const std::string& text,
                                                                              std::string& why) {
    const auto document = engine::ParseJsonSafe(text, kMaxDocumentBytes, 8, &why);
    if (!document) {
        // The parser has put its reason into why, which is wrapped here and not lost.
        why = "not JSON (" + why + ")";
        return std::nullopt;
    }
    if (!document->is_object()) {
        why = std::string("a JSON ") + document->type_name() + ", not an object";
        return std::nullopt;
    }
    Map entries;
    const auto found = document->find("entries");
    if (found == document->end()) return entries;  // no template, or an empty one: nothing to change
    if (!found->is_object()) {
        why = "\"entries\" is not an object";
        return std::nullopt;
    }
    // Numbers and booleans are kept as their JSON text, so 5 becomes "5" and true becomes "true".
    // A null, array or object rejects the whole answer, so a partly usable document does not
    // replace the earlier values.
    for (const auto& [key, value] : found->items()) {
        if (value.is_string())
            entries.emplace(key, value.get<std::string>());
        else if (value.is_number() || value.is_boolean())
            entries.emplace(key, value.dump());
        else {
            why = "the entry \"" + key + "\" is a " + value.type_name() + ", not a value";
            return std::nullopt;
        }
    }
    return entries;
}

std::filesystem::path HttpRemoteConfigService::StatePath() const {
    // An empty path means there is no data folder; LoadState and SaveState both test for it and
    // then do nothing, so the state lives in memory only.
    return app_.dataDir().empty() ? std::filesystem::path() : app_.dataDir() / kStateFile;
}

void HttpRemoteConfigService::LoadState() {
    const auto path = StatePath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    // The limit is wider than for an answer because the file holds two maps, active and fetched,
    // plus the times.
    const auto text = engine::Resources::ReadFile(path, 4 * kMaxDocumentBytes);
    const auto document = text ? engine::ParseJsonSafe(*text) : std::nullopt;
    if (!document || !document->is_object()) {
        PzLog::Warning("remote config: the stored state is unreadable and starts afresh");
        return;
    }
    info_.fetchTime = IntOf(*document, "fetchTime");
    info_.throttledEndTime = IntOf(*document, "throttledEndTime");
    if (const auto it = document->find("active"); it != document->end()) active_ = FromJson(*it);
    if (const auto it = document->find("fetched"); it != document->end()) fetched_ = FromJson(*it);
}

void HttpRemoteConfigService::SaveState() const {
    const auto path = StatePath();
    if (path.empty()) return;
    // A braced list of pairs that each start with a string becomes a JSON object. The keys must
    // match those read in LoadState.
    const nlohmann::json document = {{"fetchTime", info_.fetchTime},
                                     {"throttledEndTime", info_.throttledEndTime},
                                     {"active", ToJson(active_)},
                                     {"fetched", ToJson(fetched_)}};
    const auto text = engine::DumpJsonSafe(document);
    if (!text) return;
    // Written beside and renamed over, so a crash leaves the old state or the new one, never half.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, as Windows may refuse to move an
        // open file. The flush forces buffered data out, so a full disk shows here and the old
        // state stays in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << *text;
        if (!out.flush()) {
            PzLog::Warning("remote config: cannot store its state in " + path.string());
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) PzLog::Warning("remote config: cannot store its state in " + path.string() + ": " + ec.message());
}

}  // namespace pz
