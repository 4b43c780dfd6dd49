/*
 * Runs PrefsStore against real files and checks what survives a reopen, a failed save or a damaged
 * file. Most tests write through one instance and compare what a second instance, or a plain
 * SQLite connection, finds at the same path. That plain connection also plays another process that
 * holds a lock, while a log sink gathers error lines and a folder scan finds files renamed with
 * ".corrupt-". Two outcomes are kept apart throughout: unusable contents are moved aside and
 * replaced by a new store, whereas a lock, a blocked log file or a full disk leaves the file in
 * place and the changes pending.
 */
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/mount.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

using engine::PrefsStore;
using testing_support::TempDir;

namespace {

// Collects error lines while alive.
class ErrorLines {
  public:
    ErrorLines()
        : id_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
              if (level == engine::LogLevel::Error) lines_.emplace_back(text);
          })) {}
    ~ErrorLines() { engine::Log::RemoveSink(id_); }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    // Keep this ahead of id_. Members are initialized in declaration order, and initializing id_
    // registers a sink that appends to this vector.
    std::vector<std::string> lines_;
    int id_;
};

// Looks at the direct entries of the folder, not at subfolders, and returns them in no particular
// order.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

TEST(PrefsStore, ValuesSurviveASecondInstance) {
    TempDir dir;
    // Values are compared as variants, so the type has to survive too: the text "42" must not come
    // back as a number. The unicode case has 6 bytes for "café" and a space, 3 for the next
    // character, a NUL and 4 for "tail", 14 in all; code that stops at the NUL would keep 9. The
    // record holds a quote that would end an SQL literal if the text were pasted into a statement.
    const std::vector<std::pair<std::string, PrefsStore::Value>> cases = {
        {"zero", 0},
        {"lowest", std::numeric_limits<int>::min()},
        {"highest", std::numeric_limits<int>::max()},
        {"ratio", 0.1f},
        {"huge", std::numeric_limits<float>::infinity()},
        {"empty", std::string()},
        {"number-like text", std::string("42")},
        {"unicode and a NUL", std::string("caf\xc3\xa9 \xe7\x89\x8c", 9) + std::string(1, '\0') + "tail"},
        {"record", std::string(R"({"a":[1,2,{"b":"c'; DROP TABLE prefs; --"}]})")},
        {"", 7},  // even the empty key
    };
    {
        PrefsStore store(dir / "prefs.db");
        for (const auto& [key, value] : cases) {
            // The key is captured through a named reference because C++17 does not let a lambda
            // capture a structured binding directly. The if constexpr chain picks the setter that
            // matches the stored alternative, so no value is converted on the way in.
            std::visit(
                [&, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
                    if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
                    if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
                },
                value);
        }
        store.Save();
    }
    PrefsStore reopened(dir / "prefs.db");
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(reopened.Get(key), value);
    }
    // Catches extra rows, which the lookups by key would not notice.
    EXPECT_EQ(reopened.All().size(), cases.size());
}

TEST(PrefsStore, TypeMismatchAnswersTheDefaultAndTypesPersist) {
    TempDir dir;
    {
        PrefsStore store(dir / "prefs.db");
        store.SetInt("count", 5);
        store.SetString("text", "5");
        store.SetFloat("ratio", 2.5f);
        store.Save();
    }
    PrefsStore store(dir / "prefs.db");
    // Reads go through a reopened store, so the types come from the file. A getter of another type
    // answers the caller's default, even where a conversion would be possible, as from 5 to 5.0.
    EXPECT_EQ(store.GetString("count", "none"), "none");
    EXPECT_EQ(store.GetFloat("count", -1.f), -1.f);
    EXPECT_EQ(store.GetInt("text", -1), -1);  // a string that reads as a number is still a string
    EXPECT_EQ(store.GetInt("ratio", -1), -1);
    EXPECT_EQ(store.GetInt("missing", 9), 9);
    // The mismatched reads above must not have altered the stored value.
    EXPECT_EQ(store.GetInt("count", -1), 5);
    EXPECT_EQ(store.GetString("text"), "5");
    EXPECT_EQ(store.GetFloat("ratio"), 2.5f);
}

TEST(PrefsStore, OnlySavedChangesReachTheFile) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    PrefsStore writer(file);
    writer.SetInt("kept", 1);
    writer.SetInt("dropped", 1);
    writer.Save();

    writer.SetInt("kept", 2);
    writer.DeleteKey("dropped");
    writer.SetInt("new", 3);
    EXPECT_EQ(writer.GetInt("kept"), 2);  // the writer reads its own pending change
    EXPECT_FALSE(writer.HasKey("dropped"));
    {
        // A second instance on the same file, opened while the writer still holds unsaved changes,
        // must see the state of the last Save.
        PrefsStore reader(file);
        EXPECT_EQ(reader.GetInt("kept"), 1);
        EXPECT_TRUE(reader.HasKey("dropped"));
        EXPECT_FALSE(reader.HasKey("new"));
    }
    // This one Save carries an update, a deletion and a new key.
    writer.Save();
    PrefsStore reader(file);
    EXPECT_EQ(reader.GetInt("kept"), 2);
    EXPECT_FALSE(reader.HasKey("dropped"));
    EXPECT_EQ(reader.GetInt("new"), 3);
}

TEST(PrefsStore, DeleteAllThenSetKeepsOnlyTheNewKeysAndDestructionSaves) {
    TempDir dir;
    {
        PrefsStore store(dir / "prefs.db");
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.Save();
        // The clearing and the later SetString are both pending when the store is destroyed. They
        // have to take effect in that order; clearing last would lose "c" as well.
        store.DeleteAll();
        store.SetString("c", "three");
    }  // no Save: the destructor writes
    PrefsStore store(dir / "prefs.db");
    EXPECT_EQ(store.All(), (std::map<std::string, PrefsStore::Value>{{"c", std::string("three")}}));
}

TEST(PrefsStore, EmptyPathKeepsEverythingInMemory) {
    PrefsStore store({});
    store.SetInt("a", 1);
    // There is no file to write to, and the call must still leave the value readable.
    store.Save();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.path().empty());
}

// One way to spoil the path where a store is expected. The name labels the test case, and apply is
// called before any store under test is opened there.
struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> apply;
    // GoogleTest finds this by argument-dependent lookup. Without it a failing case would print
    // the raw bytes of the struct.
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

// A store with enough rows to span many pages, so cutting it loses real data.
void FillStore(const std::filesystem::path& file) {
    PrefsStore store(file);
    // 200 values of 500 characters make 100,000 bytes before any overhead. The letter cycles with
    // the index, so key0 and key26 both hold 'a'.
    for (int i = 0; i < 200; ++i)
        store.SetString("key" + std::to_string(i), std::string(500, char('a' + i % 26)));
    store.Save();
}

const Damage kDamages[] = {
    {"garbage bytes", [](const auto& file) { WriteBytes(file, std::string(8192, '\x5a')); }},
    {"garbage after a valid header",
     [](const auto& file) {
         FillStore(file);
         // Opening for both input and output keeps the existing contents, where a plain output
         // stream would empty the file.
         std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
         // The first 4096 bytes stay intact, including SQLite's 100-byte header, so the file still
         // looks like a database at its start. The bytes from 4096 up to 20480 are overwritten.
         out.seekp(4096);
         out << std::string(16384, '\xff');
     }},
    {"truncated file",
     [](const auto& file) {
         FillStore(file);
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
     }},
    {"a directory in its place", [](const auto& file) { std::filesystem::create_directory(file); }},
    {"another program's database",
     [](const auto& file) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // A sound SQLite file with a table of the expected name but other columns: name and data
         // where the store uses key and value. Neither the header nor the table's name gives it
         // away.
         sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class PrefsStoreDamage : public testing::TestWithParam<Damage> {};

TEST_P(PrefsStoreDamage, IsMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    // The damage is done before the sink is added, so errors logged while preparing the file do
    // not count.
    GetParam().apply(file);
    ErrorLines errors;
    {
        PrefsStore store(file);
        EXPECT_TRUE(store.All().empty());
        store.SetInt("after", 1);
        store.Save();
    }
    const auto aside = MovedAside(dir.path());
    // Fatal on a mismatch, because the next lines read the first entry.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_THAT(aside[0].filename().string(), testing::StartsWith("prefs.db.corrupt-"));
    // The error line must contain the full path of the renamed file, so that someone reading the
    // log can find the old data.
    EXPECT_THAT(errors.lines(), testing::Contains(testing::HasSubstr(aside[0].string())));
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("after"), 1);
    EXPECT_EQ(MovedAside(dir.path()).size(), 1u);  // the fresh file is not taken for damage again
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreDamage, testing::ValuesIn(kDamages), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest accepts letters, digits and underscores in these names, so "garbage bytes"
    // becomes "garbage_bytes". Names must still differ after the replacement. The cast matters
    // because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(PrefsStore, AnUnusableFolderFallsBackToMemoryAndTouchesNothing) {
    TempDir dir;
    // A regular file where a folder is needed fails for root too, whom permission bits would not
    // stop.
    WriteBytes(dir / "plain-file", "not a folder");
    ErrorLines errors;
    PrefsStore store(dir / "plain-file" / "prefs.db");
    store.SetInt("a", 1);
    store.Save();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(errors.lines().empty());
    EXPECT_TRUE(MovedAside(dir.path()).empty());
}

namespace {

// Rows as another process sees them.
std::optional<int> StoredInt(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    // Read-only, so a missing file is not created by looking. The result stays empty when the file
    // cannot be opened or the key has no row.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        // The length -1 makes SQLite read up to the first NUL, so this helper suits keys without
        // one.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        // Has to come before the close: sqlite3_close refuses while a statement is still open.
        sqlite3_finalize(stmt);
    }
    // Also reached when opening failed, since SQLite usually hands out a handle that must be
    // released even then.
    sqlite3_close(db);
    return value;
}

// Counts lines, not occurrences; a line holding the text twice counts once.
size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

}  // namespace

TEST(PrefsStore, ALockHeldByAnotherProcessKeepsChangesPendingUntilASaveGetsThrough) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    { PrefsStore(file).SetInt("moves", 1); }
    // Opened before the lock is taken, so the launch succeeds and the saves are what run into the
    // lock.
    PrefsStore store(file);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything. Reading stays possible, which the
    // StoredInt check below relies on.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ErrorLines errors;
    store.SetInt("moves", 2);
    store.Save();
    store.SetInt("moves", 3);
    store.Save();
    EXPECT_EQ(CountContaining(errors.lines(), "saving"), 1u) << "one line for the run of failed saves";
    EXPECT_EQ(StoredInt(file, "moves"), 1);
    EXPECT_EQ(store.GetInt("moves"), 3);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again before this Save. It writes what the failed ones left pending, and the
    // later 3 has replaced the 2.
    store.Save();
    EXPECT_EQ(StoredInt(file, "moves"), 3);
}

// Another process that keeps the store to itself from before the launch (exclusive locking): the
// launch cannot open it for writing, so every save opens it again. A save during play gives up at
// once: five of them together stay well inside the two seconds one wait on the lock would cost.
TEST(PrefsStore, AStoreLockedSinceLaunchIsRetriedAtEachSaveWithoutWaiting) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    { PrefsStore(file).SetInt("wins", 12); }

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The transaction stays open after this call returns, so the lock covers the launch and the
    // five saves below.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    ErrorLines errors;
    {
        PrefsStore store(file);
        EXPECT_EQ(store.GetInt("wins"), 12) << "the session plays on the player's values";
        // The clock starts after the constructor, so time spent waiting at launch is not counted
        // against the saves.
        const auto start = std::chrono::steady_clock::now();
        for (int wins = 13; wins <= 17; ++wins) {
            store.SetInt("wins", wins);
            store.Save();
        }
        const auto saving = std::chrono::steady_clock::now() - start;
        EXPECT_LT(saving, std::chrono::seconds(1)) << "a save waited for the other process's lock";
        EXPECT_EQ(CountContaining(errors.lines(), "saving"), 1u) << "one line for the run of failed saves";

        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        // In exclusive locking mode SQLite keeps its file locks after a COMMIT, so closing the
        // connection is what lets the store in.
        sqlite3_close(other);
        store.Save();
        EXPECT_EQ(StoredInt(file, "wins"), 17);
    }
    EXPECT_TRUE(MovedAside(dir.path()).empty());
}

TEST(PrefsStore, AFolderWhereTheLogShouldBeKeepsTheStoreAndItsValues) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    { PrefsStore(file).SetInt("wins", 12); }
    auto log = file;
    // SQLite names its write-ahead log after the database with "-wal" appended. The += operator
    // joins the text without a separator, and a directory of that name keeps the log from being
    // created.
    log += "-wal";
    std::filesystem::create_directory(log);
    ErrorLines errors;
    {
        PrefsStore store(file);
        EXPECT_EQ(store.GetInt("wins"), 12) << "the session plays on the player's values";
        store.SetInt("wins", 13);
        store.Save();
        store.Save();
        EXPECT_TRUE(MovedAside(dir.path()).empty());

        // With the obstacle gone, the same store object must recover at its next Save, without
        // being reopened.
        std::filesystem::remove(log);
        store.Save();
    }
    EXPECT_TRUE(MovedAside(dir.path()).empty());
    EXPECT_EQ(StoredInt(file, "wins"), 13);
    EXPECT_FALSE(errors.lines().empty());
}

// A small file system of its own, so the disk can really be filled; needs the right to mount
// (the tests run as root in CI).
class SmallDisk {
  public:
    explicit SmallDisk(const std::filesystem::path& at) : path_(at) {
        std::filesystem::create_directories(at);
        // Capped at 512 KiB so that filling it is quick. A refused mount is recorded instead of
        // failing, which lets the test skip itself.
        mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk() {
        // Unmounting fails while files on the disk are open, so stores on it must be destroyed
        // first. In the test below they are, being declared after the disk.
        if (mounted_) umount(path_.c_str());
    }
    bool mounted() const { return mounted_; }
    // Fills the disk to the last byte.
    void Fill() {
        std::ofstream out(path_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each block makes a full disk show up right away instead of staying hidden
        // in the stream's buffer.
        while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
        }
        out.close();
        // A whole block may be refused while some bytes are still free. A second file takes those
        // one byte at a time.
        std::ofstream tail(path_ / "filler-tail", std::ios::binary);
        while (tail.put('x') && tail.flush()) {
        }
    }
    void Free() {
        std::filesystem::remove(path_ / "filler");
        std::filesystem::remove(path_ / "filler-tail");
    }

  private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

TEST(PrefsStore, AFullDiskNeverCostsThePlayerTheStore) {
    TempDir dir;
    // Declared after dir, so it is unmounted before the temporary folder is destroyed.
    SmallDisk disk(dir / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not allowed here";
    const auto file = dir / "disk" / "prefs.db";
    {
        PrefsStore store(file);
        store.SetInt("wins", 40);
        store.SetString("GameData", std::string(2000, 'g'));
    }
    disk.Fill();
    ErrorLines errors;
    {
        // Opening and reading must work with no byte free, not just saving fail gracefully.
        PrefsStore store(file);
        EXPECT_EQ(store.GetInt("wins"), 40);
        EXPECT_EQ(store.GetString("GameData").size(), 2000u);
        store.SetInt("wins", 41);
        // Four times the size of the stored text, so this save needs space the disk does not have.
        store.SetString("GameData", std::string(8000, 'h'));
        store.Save();  // no room: stays pending
        EXPECT_TRUE(MovedAside(dir / "disk").empty());

        disk.Free();
        // Same instance, nothing set again: the values kept from the failed Save are the ones the
        // reopened store has to show.
        store.Save();
    }
    EXPECT_TRUE(MovedAside(dir / "disk").empty());
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("wins"), 41);
    EXPECT_EQ(reopened.GetString("GameData").size(), 8000u);
}
