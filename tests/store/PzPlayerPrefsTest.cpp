/*
 * Exercises the static preference calls, which work on the current app's store. Set forms change
 * only the value in memory, Save forms also write the file, and JSON records are kept as strings
 * under their key. Unreadable records give no value, and without an app reads fall back to their
 * defaults.
 */
#include "engine/App.h"
#include "engine/PrefsStore.h"
#include "platform/core/LogLines.h"
#include "store/PzPlayerPrefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using data::PzPlayerPrefs;
using engine::LogLevel;

namespace {

struct Note {
    std::string title;
    int count = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Note, title, count)

// An app over a real store file; a second store on the same file shows what reached the disk.
struct PzPlayerPrefsTest : testing::Test {
    // The folder is declared before the app, so it is removed only after the app has been
    // destroyed.
    testing_support::TempDir dir;
    engine::App app{engine::AppOptions{.dataDir = dir.path()}};
    testing_support::LogLines log;

    // Each call builds a new store from the file as it stands, so values still pending in the
    // app's store do not show in it.
    engine::PrefsStore OnDisk() { return engine::PrefsStore(app.prefs().path()); }
};

}  // namespace

TEST_F(PzPlayerPrefsTest, GetBoolIsTrueOnlyForOne) {
    struct Case {
        const char* name;
        // Empty means the key is never set, which differs from a stored 0.
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // Where a number is stored, the default is the opposite of the expected answer, so returning
    // the default by mistake fails the case: 2 with default true must give false.
    const Case cases[] = {
        {"one", 1, false, true},
        {"two", 2, true, false},
        {"zero", 0, true, false},
        {"minus one", -1, true, false},
        {"absent, default true", {}, true, true},
        {"absent, default false", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) PzPlayerPrefs::SetInt(c.name, *c.stored);
        EXPECT_EQ(PzPlayerPrefs::GetBool(c.name, c.defaultValue), c.expected);
    }
    PzPlayerPrefs::SetString("text", "1");
    EXPECT_TRUE(PzPlayerPrefs::GetBool("text", true));  // not an integer: the default
    EXPECT_FALSE(PzPlayerPrefs::GetBool("text", false));
}

TEST_F(PzPlayerPrefsTest, SaveFormsFlushAndSetFormsWait) {
    PzPlayerPrefs::SetInt("waiting", 1);
    PzPlayerPrefs::SaveBool("flag", true);
    PzPlayerPrefs::SaveString("name", "x");
    {
        auto disk = OnDisk();
        EXPECT_EQ(disk.GetInt("flag", -1), 1);
        EXPECT_EQ(disk.GetString("name"), "x");
        EXPECT_EQ(disk.GetInt("waiting", -1), 1);  // a Save flushes everything pending, as a flush does
    }
    PzPlayerPrefs::SetInt("later", 2);
    EXPECT_FALSE(OnDisk().HasKey("later"));
    PzPlayerPrefs::Save();
    EXPECT_EQ(OnDisk().GetInt("later", -1), 2);
}

TEST_F(PzPlayerPrefsTest, JsonRecordsRoundTripAndAreStoredCompact) {
    PzPlayerPrefs::SaveJsonData("DataNote", Note{"hi", 3});
    // Sorted object keys put count before title, against the order of declaration.
    EXPECT_EQ(OnDisk().GetString("DataNote"), R"({"count":3,"title":"hi"})");
    EXPECT_TRUE(log.Has(LogLevel::Debug, R"(Save name: DataNote , value : {"count":3,"title":"hi"})"));
    const auto loaded = PzPlayerPrefs::LoadFromJson<Note>("DataNote");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->title, "hi");
    EXPECT_EQ(loaded->count, 3);
}

TEST_F(PzPlayerPrefsTest, ARecordThatCannotBeWrittenLeavesTheStoredOneAlone) {
    PzPlayerPrefs::SaveJsonData("DataNote", Note{"good", 1});
    // The byte 0xc3 opens a two-byte UTF-8 sequence that never ends, so dump() throws; the save
    // must end in a warning with "good" still stored.
    PzPlayerPrefs::SaveJsonData("DataNote", Note{"bad \xc3", 2});  // not UTF-8: no JSON text
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Save name: DataNote , ToJson error!"));
    EXPECT_EQ(PzPlayerPrefs::LoadFromJson<Note>("DataNote")->title, "good");
}

TEST_F(PzPlayerPrefsTest, LoadAnswersNoneForAbsentEmptyOrMalformedText) {
    PzPlayerPrefs::SetString("empty", "");
    PzPlayerPrefs::SetString("cut", R"({"title":"a)");
    PzPlayerPrefs::SetString("wrong type", R"({"title":5})");
    PzPlayerPrefs::SetString("not an object", "[1]");
    // This key exists but holds a number, which is no record either.
    PzPlayerPrefs::SetInt("an integer", 5);
    for (const char* key : {"absent", "empty", "cut", "wrong type", "not an object", "an integer"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PzPlayerPrefs::LoadFromJson<Note>(key).has_value());
    }
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Load name: cut , malformed record ignored"));
}

TEST(PzPlayerPrefsWithoutApp, AnswersDefaults) {
    // No fixture is used, so this confirms that no app is left over. The SaveInt below then has
    // nowhere to store its 1, and GetInt must answer the default 7.
    ASSERT_EQ(engine::App::Current(), nullptr);
    PzPlayerPrefs::SaveInt("a", 1);
    EXPECT_EQ(PzPlayerPrefs::GetInt("a", 7), 7);
    EXPECT_FALSE(PzPlayerPrefs::LoadFromJson<Note>("a").has_value());
}
