#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <fstream>
#include <functional>
#include <limits>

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
    std::vector<std::string> lines_;
    int id_;
};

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
    EXPECT_EQ(store.GetString("count", "none"), "none");
    EXPECT_EQ(store.GetFloat("count", -1.f), -1.f);
    EXPECT_EQ(store.GetInt("text", -1), -1);  // a string that reads as a number is still a string
    EXPECT_EQ(store.GetInt("ratio", -1), -1);
    EXPECT_EQ(store.GetInt("missing", 9), 9);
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
        PrefsStore reader(file);
        EXPECT_EQ(reader.GetInt("kept"), 1);
        EXPECT_TRUE(reader.HasKey("dropped"));
        EXPECT_FALSE(reader.HasKey("new"));
    }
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
        store.DeleteAll();
        store.SetString("c", "three");
    }  // no Save: the destructor writes
    PrefsStore store(dir / "prefs.db");
    EXPECT_EQ(store.All(), (std::map<std::string, PrefsStore::Value>{{"c", std::string("three")}}));
}

TEST(PrefsStore, EmptyPathKeepsEverythingInMemory) {
    PrefsStore store({});
    store.SetInt("a", 1);
    store.Save();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.path().empty());
}

struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> apply;
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

// A store with enough rows to span many pages, so cutting it loses real data.
void FillStore(const std::filesystem::path& file) {
    PrefsStore store(file);
    for (int i = 0; i < 200; ++i)
        store.SetString("key" + std::to_string(i), std::string(500, char('a' + i % 26)));
    store.Save();
}

const Damage kDamages[] = {
    {"garbage bytes", [](const auto& file) { WriteBytes(file, std::string(8192, '\x5a')); }},
    {"garbage after a valid header",
     [](const auto& file) {
         FillStore(file);
         std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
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
         sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class PrefsStoreDamage : public testing::TestWithParam<Damage> {};

TEST_P(PrefsStoreDamage, IsMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    GetParam().apply(file);
    ErrorLines errors;
    {
        PrefsStore store(file);
        EXPECT_TRUE(store.All().empty());
        store.SetInt("after", 1);
        store.Save();
    }
    const auto aside = MovedAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_THAT(aside[0].filename().string(), testing::StartsWith("prefs.db.corrupt-"));
    EXPECT_THAT(errors.lines(), testing::Contains(testing::HasSubstr(aside[0].string())));
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("after"), 1);
    EXPECT_EQ(MovedAside(dir.path()).size(), 1u);  // the fresh file is not taken for damage again
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreDamage, testing::ValuesIn(kDamages), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(PrefsStore, AnUnusableFolderFallsBackToMemoryAndTouchesNothing) {
    TempDir dir;
    WriteBytes(dir / "plain-file", "not a folder");
    ErrorLines errors;
    PrefsStore store(dir / "plain-file" / "prefs.db");
    store.SetInt("a", 1);
    store.Save();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(errors.lines().empty());
    EXPECT_TRUE(MovedAside(dir.path()).empty());
}
