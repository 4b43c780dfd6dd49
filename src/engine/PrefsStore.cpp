#include "engine/PrefsStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>

namespace engine {
namespace {

// Type tags stored beside each value; a row's value column keeps the matching SQLite storage class.
enum TypeTag : int { kTagInt = 0, kTagFloat = 1, kTagString = 2 };

// Opening and the last save at exit may wait for another process's lock; a save during play never
// does: it runs on the main thread, so it gives up at once and tries again at the next save.
constexpr int kBusyTimeoutMs = 2000;

// Closes the connection when it goes out of scope, so every early return below is safe.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Opening fails in two ways: the file is damaged (move it aside and start fresh) or something
// else stands in the way for now (a full disk, a lock, an I/O error), where the player's file must be
// left alone.
enum class OpenResult { Ok, Corrupt, Unavailable };

// Only what SQLite itself calls damage. An I/O error or a full disk says nothing about the file: an
// intact store on a full disk must never be moved aside.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int code) {
    return fmt::format("{} ({})", db ? sqlite3_errmsg(db) : sqlite3_errstr(code), code);
}

Statement Prepare(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Statement(stmt);
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

struct PrefsStore::Impl {
    DbHandle db;                          // null: the store lives in memory only
    std::map<std::string, Value> values;  // what the game sees, pending changes included
    std::set<std::string> dirty;          // keys changed or deleted since the last Save
    bool clearAll = false;                // DeleteAll since the last Save
    bool retryOpen = false;               // the file could not be opened: try again at each Save
    bool saveFailing = false;             // the last Save failed; said once until one succeeds
    int saveWaitMs = 0;                   // how long a save may wait for another process's lock

    OpenResult Open(const std::filesystem::path& file);
    OpenResult Connect(const std::filesystem::path& file, int busyTimeoutMs, bool logFailure);
    OpenResult ConnectOnce(const std::filesystem::path& file, bool exclusive, int busyTimeoutMs, int& code,
                           std::string& error);
    OpenResult Load();
    bool LoadReadOnly(const std::filesystem::path& file);
    void MoveAside(const std::filesystem::path& file);
    bool Flush(const std::filesystem::path& file);
    bool WriteChanges(std::string& error);
    bool WriteRow(sqlite3_stmt* upsert, sqlite3_stmt* remove, const std::string& key);
};

OpenResult PrefsStore::Impl::Open(const std::filesystem::path& file) {
    OpenResult result = Connect(file, kBusyTimeoutMs, true);
    if (result == OpenResult::Ok) result = Load();
    if (result != OpenResult::Ok) db.reset();
    // From here on a save never waits for another process's lock.
    if (db) sqlite3_busy_timeout(db.get(), 0);
    return result;
}

OpenResult PrefsStore::Impl::Connect(const std::filesystem::path& file, int busyTimeoutMs, bool logFailure) {
    std::string error;
    int code = SQLITE_OK;
    OpenResult result = ConnectOnce(file, false, busyTimeoutMs, code, error);
    // Another process's lock is not ours to get round: exclusive locking would only wait for it again.
    const int primary = code & 0xff;
    if (result == OpenResult::Unavailable && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
        // The write-ahead log's shared-memory index is a file of its own, which a nearly full disk
        // cannot hold. With exclusive locking SQLite keeps that index in memory instead; only
        // another process reading the store at the same time loses out.
        std::string exclusiveError;
        result = ConnectOnce(file, true, busyTimeoutMs, code, exclusiveError);
        if (result == OpenResult::Ok)
            Log::Warning(fmt::format("Prefs: {} opened with exclusive locking ({})", file.string(), error));
    }
    if (result != OpenResult::Ok && logFailure)
        Log::Error(fmt::format("Prefs: cannot open {}: {}", file.string(), error));
    return result;
}

OpenResult PrefsStore::Impl::ConnectOnce(const std::filesystem::path& file, bool exclusive, int busyTimeoutMs,
                                         int& code, std::string& error) {
    sqlite3* raw = nullptr;
    code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(db.get(), busyTimeoutMs);
        if (exclusive) code = Exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE");
    }
    // WAL keeps the last committed state readable whatever happens to the writer. With WAL,
    // NORMAL syncs at checkpoints only: a commit is in the OS once it returns, so it survives the
    // process being killed; only a power cut can take back the newest commits, and then the file
    // is still consistent. FULL would add an fsync to every flush on the main thread.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs ("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  type INTEGER NOT NULL,"
        "  value"
        ") WITHOUT ROWID;";
    if (code == SQLITE_OK) code = Exec(db.get(), setup);
    if (code == SQLITE_OK) return OpenResult::Ok;
    error = ErrorText(db.get(), code);
    db.reset();
    return IsDamage(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
}

OpenResult PrefsStore::Impl::Load() {
    int code = SQLITE_OK;
    // quick_check walks every page, so a truncated or overwritten file is caught here and not at
    // some later flush.
    auto check = Prepare(db.get(), "PRAGMA quick_check", code);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check.get());
        if (code == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (!verdict || std::string_view(verdict) != "ok") {
                const std::string_view text = verdict ? verdict : "?";
                Log::Error(fmt::format("Prefs: integrity check failed: {}", text.substr(0, text.find('\n'))));
                return OpenResult::Corrupt;
            }
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK) {
        Log::Error(fmt::format("Prefs: cannot check the store: {}", ErrorText(db.get(), code)));
        return IsDamage(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }

    auto select = Prepare(db.get(), "SELECT key, type, value FROM prefs", code);
    if (code != SQLITE_OK) {
        Log::Error(fmt::format("Prefs: cannot read the store: {}", ErrorText(db.get(), code)));
        // A plain error here means a table of another shape under our name: not our store.
        return IsDamage(code) || (code & 0xff) == SQLITE_ERROR ? OpenResult::Corrupt
                                                               : OpenResult::Unavailable;
    }
    std::map<std::string, Value> loaded;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        size_t(sqlite3_column_bytes(row, 0)));
        const int tag = sqlite3_column_int(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        if (tag == kTagInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(row, 2);
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                loaded.emplace(std::move(key), int(number));
                continue;
            }
        } else if (tag == kTagFloat && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            // SQLite stores NaN as NULL.
            loaded.emplace(std::move(key), storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                  : float(sqlite3_column_double(row, 2)));
            continue;
        } else if (tag == kTagString && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            loaded.emplace(std::move(key), std::string(text, size_t(sqlite3_column_bytes(row, 2))));
            continue;
        }
        // One odd row is not worth the whole store: skip it, the game reads its default.
        Log::Warning(fmt::format("Prefs: skipping key \"{}\" with an unreadable value", key));
    }
    if (code != SQLITE_DONE) {
        Log::Error(fmt::format("Prefs: cannot read the store: {}", ErrorText(db.get(), code)));
        return IsDamage(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    values = std::move(loaded);
    return OpenResult::Ok;
}

// The values of a store that cannot be opened for writing now (a full disk, a folder where its log
// should be), read without locks or logs, so the session plays on the player's own data.
bool PrefsStore::Impl::LoadReadOnly(const std::filesystem::path& file) {
    const std::string uri = "file:" + file.string() + "?immutable=1";
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db.reset(raw);
    const bool loaded = code == SQLITE_OK && Load() == OpenResult::Ok;
    db.reset();
    return loaded;
}

void PrefsStore::Impl::MoveAside(const std::filesystem::path& file) {
    const std::string suffix = ".corrupt-" + Timestamp();
    std::filesystem::path target = file;
    target += suffix;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target)); ++n) {
        target = file;
        target += suffix + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::Error(fmt::format("Prefs: the store {} is unreadable and cannot be moved aside: {}",
                               file.string(), ec.message()));
        return;
    }
    Log::Error(fmt::format("Prefs: the store {} is unreadable; moved it to {} and started afresh",
                           file.string(), target.string()));
    // A stale log or index beside a fresh file would be replayed into it, so they go along.
    for (const char* companion : {"-wal", "-shm"}) {
        std::filesystem::path from = file;
        from += companion;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from))) continue;
        std::filesystem::path to = target;
        to += companion;
        std::filesystem::rename(from, to, ec);
        if (ec) std::filesystem::remove(from, ec);
    }
}

bool PrefsStore::Impl::WriteRow(sqlite3_stmt* upsert, sqlite3_stmt* remove, const std::string& key) {
    const auto found = values.find(key);
    sqlite3_stmt* stmt = found == values.end() ? remove : upsert;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (found != values.end()) {
        const Value& value = found->second;
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(stmt, 2, kTagInt);
            sqlite3_bind_int(stmt, 3, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_int(stmt, 2, kTagFloat);
            sqlite3_bind_double(stmt, 3, double(*real));
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_int(stmt, 2, kTagString);
            sqlite3_bind_text(stmt, 3, text.data(), int(text.size()), SQLITE_STATIC);
        }
    }
    return sqlite3_step(stmt) == SQLITE_DONE;
}

bool PrefsStore::Impl::WriteChanges(std::string& error) {
    sqlite3* handle = db.get();
    int code = SQLITE_OK;
    auto upsert =
        Prepare(handle, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", code);
    auto remove = code == SQLITE_OK ? Prepare(handle, "DELETE FROM prefs WHERE key = ?1", code) : Statement();
    bool ok = code == SQLITE_OK && Exec(handle, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (!ok) {
        error = ErrorText(handle, sqlite3_errcode(handle));
        return false;
    }
    ok = !clearAll || Exec(handle, "DELETE FROM prefs") == SQLITE_OK;
    for (auto key = dirty.begin(); ok && key != dirty.end(); ++key)
        ok = WriteRow(upsert.get(), remove.get(), *key);
    if (ok) ok = Exec(handle, "COMMIT") == SQLITE_OK;
    if (!ok) {
        error = ErrorText(handle, sqlite3_errcode(handle));
        Exec(handle, "ROLLBACK");
    }
    return ok;
}

// One attempt to write the pending changes; they stay pending when it fails. A failure is logged
// when a run of them starts, not at every save of the run (the game saves after every move).
bool PrefsStore::Impl::Flush(const std::filesystem::path& file) {
    // A store that could not be opened at launch is tried again here, on the main thread during
    // play: like any save, the attempt must not wait for a lock another process holds on it.
    if (!db && retryOpen && Connect(file, saveWaitMs, false) == OpenResult::Ok) {
        sqlite3_busy_timeout(db.get(), 0);
        retryOpen = false;
    }
    std::string error = "the file cannot be opened";
    if (db && WriteChanges(error)) {
        if (saveFailing) Log::Info(fmt::format("Prefs: {} saved again", file.string()));
        saveFailing = false;
        return true;
    }
    if (!saveFailing)
        Log::Error(
            fmt::format("Prefs: saving {} failed, changes kept for the next save: {}", file.string(), error));
    saveFailing = true;
    return false;
}

PrefsStore::PrefsStore(std::filesystem::path file) : path_(std::move(file)), impl_(std::make_unique<Impl>()) {
    if (path_.empty()) return;
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    const auto status = std::filesystem::symlink_status(path_, ec);
    // Something other than a file under the store's name (a folder, say) can never be opened.
    OpenResult first = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
                           ? OpenResult::Corrupt
                           : impl_->Open(path_);
    if (first == OpenResult::Ok) return;
    // Only a file that is there can be damaged; a folder we cannot create in is just unavailable.
    if (first == OpenResult::Corrupt && std::filesystem::exists(status)) {
        impl_->MoveAside(path_);
        first = impl_->Open(path_);
        if (first == OpenResult::Ok) return;
    }
    impl_->values.clear();
    // An intact store that cannot be written now is left as it is: the session plays on its values
    // and the saves try again. Writing is safe then, and also when there was no file to lose; a
    // file we could not even read must not be overwritten by a session that started from defaults.
    if (first == OpenResult::Unavailable) {
        const bool hadFile = std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
        impl_->retryOpen = !hadFile || impl_->LoadReadOnly(path_);
    }
    if (impl_->retryOpen) {
        Log::Error(fmt::format("Prefs: {} cannot be written now; saves will try again", path_.string()));
        return;
    }
    Log::Error(
        fmt::format("Prefs: {} is not available; this session's preferences stay in memory", path_.string()));
}

PrefsStore::~PrefsStore() {
    // Nothing waits for this frame any more, so the last save may wait out another process's lock.
    impl_->saveWaitMs = kBusyTimeoutMs;
    if (impl_->db) sqlite3_busy_timeout(impl_->db.get(), kBusyTimeoutMs);
    Save();
}

void PrefsStore::SetInt(const std::string& key, int value) {
    impl_->values[key] = value;
    impl_->dirty.insert(key);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    impl_->values[key] = value;
    impl_->dirty.insert(key);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    impl_->values[key] = value;
    impl_->dirty.insert(key);
}

namespace {
template <class T>
T GetAs(const std::map<std::string, PrefsStore::Value>& values, const std::string& key, T defaultValue) {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}
}  // namespace

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    return GetAs(impl_->values, key, defaultValue);
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    return GetAs(impl_->values, key, defaultValue);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return GetAs(impl_->values, key, defaultValue);
}

std::optional<PrefsStore::Value> PrefsStore::Get(const std::string& key) const {
    const auto found = impl_->values.find(key);
    if (found == impl_->values.end()) return std::nullopt;
    return found->second;
}

bool PrefsStore::HasKey(const std::string& key) const {
    return impl_->values.contains(key);
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (impl_->values.erase(key) > 0) impl_->dirty.insert(key);
}

void PrefsStore::DeleteAll() {
    impl_->values.clear();
    impl_->dirty.clear();
    impl_->clearAll = true;
}

void PrefsStore::Save() {
    if (impl_->dirty.empty() && !impl_->clearAll) return;
    const bool backed = impl_->db || impl_->retryOpen;
    if (backed && !impl_->Flush(path_)) return;
    impl_->dirty.clear();
    impl_->clearAll = false;
}

std::map<std::string, PrefsStore::Value> PrefsStore::All() const {
    return impl_->values;
}

}  // namespace engine
