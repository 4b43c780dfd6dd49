#pragma once
// The engine's remote settings (app.Service<RemoteSettings>()): a key-value document fetched from an
// address, on the desktop a JSON object whose values are strings, numbers or booleans. A fetch runs on
// a worker; a document that is not such an object is refused whole with one warning and the values
// stay as they were. Listeners hear "updated" when a fetch brings values that differ from the held ones.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class App;
struct WebResponse;

class RemoteSettings {
  public:
    using Value = std::variant<std::string, bool, float>;
    using Values = std::map<std::string, Value>;

    static constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;

    explicit RemoteSettings(App& app);

    // The address to fetch from; the app's --config-url when given.
    void SetUrl(std::string url) { url_ = std::move(url); }
    [[nodiscard]] const std::string& url() const { return url_; }
    void SetTimeout(double seconds) { timeoutSeconds_ = seconds; }
    // Starts a fetch, unless there is no address or one is already running.
    void ForceUpdate();
    [[nodiscard]] bool fetching() const { return fetching_; }

    [[nodiscard]] int GetCount() const { return int(values_.size()); }
    [[nodiscard]] bool HasKey(const std::string& key) const { return values_.contains(key); }
    // The value of that name and type, else the default.
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    [[nodiscard]] bool GetBool(const std::string& key, bool defaultValue = false) const;
    [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0) const;

    // "updated": after a fetch that changed the values.
    int AddUpdatedListener(std::function<void()> listener);
    void RemoveUpdatedListener(int id);

    // A document's values, or none with the reason.
    [[nodiscard]] static std::optional<Values> ParseDocument(const std::string& text, std::string& why);

  private:
    void OnFetched(const std::string& url, const WebResponse& response);

    App& app_;
    std::string url_;
    double timeoutSeconds_ = 15;
    bool fetching_ = false;
    Values values_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int lastListenerId_ = 0;
};

}  // namespace engine
