#pragma once
// The engine's preference store: string keys holding an integer, a float or a string.
// Reads go through an in-memory cache; changes stay pending until Save(), which writes them all in
// one SQLite transaction, so a crash leaves either the old or the new value of every key.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class PrefsStore {
  public:
    using Value = std::variant<int, float, std::string>;

    // Opens (or creates) the store at `file`; an empty path keeps everything in memory.
    // A file SQLite finds damaged is moved aside with a log line and a fresh store starts. A file that
    // cannot be written now (a full disk, an I/O error) is kept: the session runs on its values and
    // every save tries again.
    explicit PrefsStore(std::filesystem::path file);
    ~PrefsStore();  // writes pending changes
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // The stored value, or the default when the key is absent or holds another type.
    [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
    [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0) const;
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    [[nodiscard]] std::optional<Value> Get(const std::string& key) const;

    [[nodiscard]] bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every pending change in one transaction. Never waits for another process's lock: when
    // the write fails the changes stay pending for the next Save, and the failure is logged once.
    void Save();

    // Every key with its value, sorted by key (pending changes included).
    [[nodiscard]] std::map<std::string, Value> All() const;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    struct Impl;
    std::filesystem::path path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
