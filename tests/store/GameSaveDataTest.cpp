/*
 * Runs the save store over an app whose preferences live in a temporary folder, so records go from
 * struct to JSON text to disk and back. One record type is converted by the nlohmann macro, the
 * other by its own to_json and ReadJson. Log lines are captured because a failed load or save is
 * told there, not by an exception.
 */
#include "engine/App.h"
#include "platform/core/LogLines.h"
#include "store/GameSaveData.h"
#include "store/PzSerialization.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using data::GameSaveData;
using engine::LogLevel;

namespace {

struct ScoreSave {
    int best = 0;
    std::vector<int> days;
    data::PzSerialization<std::string, int> crowns;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ScoreSave, best, days, crowns)

// A record read field by field, answering false when a field has the wrong type.
struct FlagSave {
    bool on = false;
};
void to_json(nlohmann::json& j, const FlagSave& save) {
    j = {{"on", save.on}};
}
bool ReadJson(const nlohmann::json& j, FlagSave& save) {
    if (!j.is_object()) return false;
    const auto on = j.find("on");
    // A missing field is accepted and leaves the default, whereas {"on":1} is refused below, since
    // a JSON number is not a boolean.
    if (on == j.end()) return true;
    if (!on->is_boolean()) return false;
    save.on = on->get<bool>();
    return true;
}

// Members are built in this order and destroyed in reverse: the folder exists before the app opens
// it and goes only after the app has. The store comes last because Instance() follows the current
// app.
struct GameSaveDataTest : testing::Test {
    testing_support::TempDir dir;
    engine::App app{engine::AppOptions{.dataDir = dir.path()}};
    testing_support::LogLines log;
    GameSaveData& store = *GameSaveData::Instance();
};

}  // namespace

TEST_F(GameSaveDataTest, SavedRecordsReadBackInALaterApp) {
    ScoreSave save;
    save.best = 120;
    save.days = {3, 1};
    save.crowns = data::PzSerialization<std::string, int>({{"2024-03", 2}, {"2024-04", 5}});
    store.Save("DataScore", save);
    store.Save("DataFlag", FlagSave{true});
    // The fields come out in alphabetical order, not in the order declared, because nlohmann::json
    // keeps object keys sorted.
    EXPECT_EQ(store.GetData("DataScore"),
              R"({"best":120,"crowns":{"keys":["2024-03","2024-04"],"values":[2,5]},"days":[3,1]})");

    // The first app is still alive and the test never flushes it, so whatever the second one loads
    // must have reached the file during Save.
    engine::App later{engine::AppOptions{.dataDir = dir.path()}};
    auto* laterStore = GameSaveData::Instance();
    ASSERT_NE(laterStore, &store);
    const auto score = laterStore->Load<ScoreSave>("DataScore");
    ASSERT_TRUE(score.has_value());
    EXPECT_EQ(score->best, 120);
    EXPECT_EQ(score->days, (std::vector<int>{3, 1}));
    EXPECT_EQ(score->crowns.ToDictionary(), (std::map<std::string, int>{{"2024-03", 2}, {"2024-04", 5}}));
    EXPECT_TRUE(laterStore->Load<FlagSave>("DataFlag")->on);
}

TEST_F(GameSaveDataTest, MissingFieldsKeepTheirDefaults) {
    app.prefs().SetString("DataScore", R"({"best":7})");
    const auto score = store.Load<ScoreSave>("DataScore");
    ASSERT_TRUE(score.has_value());
    EXPECT_EQ(score->best, 7);
    EXPECT_TRUE(score->days.empty());
}

TEST_F(GameSaveDataTest, BadTextAnswersNoneWithALogLine) {
    // The 100,000 open brackets must end in an empty answer and a log line, not in a stack
    // overflow.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"cut short", R"({"best":1,"days":[)"},
        {"wrong type", R"({"best":"many"})"},
        {"not an object", "42"},
        {"nested too deep", std::string(100000, '[')},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        app.prefs().SetString(name, text);
        EXPECT_FALSE(store.Load<ScoreSave>(name).has_value());
    }
    app.prefs().SetString("flag", R"({"on":1})");
    EXPECT_FALSE(store.Load<FlagSave>("flag").has_value());
    // Four texts from the table and the flag record make the five.
    EXPECT_EQ(log.At(LogLevel::Warning).size(), 5u);  // every case but the empty text says why
}

TEST_F(GameSaveDataTest, ExistAndGetDataSeeTheRawStore) {
    EXPECT_FALSE(store.Exist("DataFlag"));
    EXPECT_EQ(store.GetData("DataFlag"), "");
    store.Save("DataFlag", FlagSave{});
    EXPECT_TRUE(store.Exist("DataFlag"));
    EXPECT_EQ(store.GetData("DataFlag"), R"({"on":false})");
}

TEST_F(GameSaveDataTest, ARecordThatCannotBeWrittenKeepsTheStoredOne) {
    ScoreSave save;
    save.best = 1;
    store.Save("DataScore", save);
    // By default dump() throws on a byte such as 0xff, so the text has to be produced before the
    // stored record is replaced.
    save.crowns = data::PzSerialization<std::string, int>({{"\xff", 1}});  // not UTF-8: no JSON text
    EXPECT_NO_THROW(store.Save("DataScore", save));
    EXPECT_TRUE(log.Has(LogLevel::Error, "GameSaveData: cannot write DataScore"));
    EXPECT_EQ(store.GetData("DataScore"), R"({"best":1,"crowns":{"keys":[],"values":[]},"days":[]})");
}
