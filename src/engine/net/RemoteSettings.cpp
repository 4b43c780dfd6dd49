/*
 * Holds the last accepted settings document as typed values and renews it by a web fetch.
 * ForceUpdate starts the request, OnFetched receives the answer, and ParseDocument turns the body
 * into a separate set of values that replaces the held one only when it is complete and different.
 * fetching_ is true from the start until the answer arrives, which keeps two fetches from
 * overlapping.
 */
#include "engine/net/RemoteSettings.h"

#include <cmath>

#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "engine/Log.h"
#include "engine/net/UrlPolicy.h"
#include "engine/net/WebRequests.h"

namespace engine {

RemoteSettings::RemoteSettings(App& app) : app_(app), url_(app.options().remoteSettingsUrl) {}

void RemoteSettings::ForceUpdate() {
    if (url_.empty() || fetching_) return;
    fetching_ = true;
    WebRequest request;
    request.url = url_;
    request.timeoutSeconds = timeoutSeconds_;
    request.maxBytes = kMaxDocumentBytes;
    request.headers = {{"Accept", "application/json"}};
    // The service lives as long as the app, and the app drops undelivered results when it closes.
    app_.Service<WebRequests>().Get(
        request, [this, url = url_](const WebResponse& response) { OnFetched(url, response); });
}

// The address is the one captured when the fetch began, since SetUrl may have changed url_
// meanwhile; the warnings name what was really asked.
void RemoteSettings::OnFetched(const std::string& url, const WebResponse& response) {
    // Cleared before the early returns and the listeners: a failed fetch does not block the next
    // one, and a listener may call ForceUpdate.
    fetching_ = false;
    if (!response.ok()) {
        Log::Warning("remote settings: no settings from " + UrlPolicy::ForLog(url) + ": " +
                     response.Describe());
        return;
    }
    std::string why;
    auto values = ParseDocument(response.body, why);
    if (!values) {
        Log::Warning("remote settings: refused the document from " + UrlPolicy::ForLog(url) + ": " + why);
        return;
    }
    if (*values == values_) return;
    values_ = std::move(*values);
    // Runs over a copy, because a listener may add or remove listeners. One removed during this
    // round is still called in it; one added waits for the next update.
    for (const auto& listener : std::vector(listeners_))
        if (listener.second) listener.second();
}

std::optional<RemoteSettings::Values> RemoteSettings::ParseDocument(const std::string& text,
                                                                    std::string& why) {
    auto document = ParseJsonSafe(text, kMaxDocumentBytes, 8, &why);
    if (!document) {
        why = "not JSON (" + why + ")";
        return std::nullopt;
    }
    if (!document->is_object()) {
        why = std::string("a JSON ") + document->type_name() + ", not an object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : document->items()) {
        if (value.is_string())
            values.emplace(key, value.get<std::string>());
        else if (value.is_boolean())
            values.emplace(key, value.get<bool>());
        else if (value.is_number() && std::isfinite(value.get<float>()))
            values.emplace(key, value.get<float>());
        else if (value.is_number()) {
            // 1e39 is a valid JSON number but becomes infinite as a float, and it refuses the
            // whole document.
            why = "the value of \"" + key + "\" is beyond a single-precision number";
            return std::nullopt;
        } else {
            why = "the value of \"" + key + "\" is a " + value.type_name() +
                  "; only strings, numbers and booleans are settings";
            return std::nullopt;
        }
    }
    return values;
}

std::string RemoteSettings::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    // get_if answers null when another type is held, so a number under this name gives the
    // default, not its digits as text.
    const auto* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : defaultValue;
}

bool RemoteSettings::GetBool(const std::string& key, bool defaultValue) const {
    const auto it = values_.find(key);
    const auto* flag = it == values_.end() ? nullptr : std::get_if<bool>(&it->second);
    return flag ? *flag : defaultValue;
}

float RemoteSettings::GetFloat(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    // Whole numbers are found here too, since ParseDocument stores them as float; above 16777216
    // they may come back rounded.
    const auto* number = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return number ? *number : defaultValue;
}

int RemoteSettings::AddUpdatedListener(std::function<void()> listener) {
    // Ids start at 1 and are not given out again after a removal, so an old id cannot remove a
    // newer listener.
    listeners_.emplace_back(++lastListenerId_, std::move(listener));
    return lastListenerId_;
}

void RemoteSettings::RemoveUpdatedListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
