/*
 * Checks how an atlas table in JSON becomes pages and frames, from text in memory and from a file.
 * One well-formed table serves both the parsing and the loading test. The failure tests wrap each
 * call in a log collector, because a bad table shows itself only as an empty atlas plus one logged
 * line that names its source.
 */
#include "engine/resources/SpriteAtlas.h"

#include "engine/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using engine::SpriteAtlas;

namespace {

// Collects error lines while alive.
class ErrorLog {
  public:
    ErrorLog() {
        // The sink captures this, so the collector has to stay at one address and must unregister
        // before its lines are destroyed.
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLog() { engine::Log::RemoveSink(id_); }
    std::vector<std::string> lines;

  private:
    int id_;
};

// Only card_face has a border and card_shadow has no pivot, so the optional parts are covered both
// present and absent.
constexpr const char* kGood = R"({"version":1,"scale":4,
  "pages":[{"file":"Card.png","w":256,"h":128},{"file":"Card_1.png","w":64,"h":64}],
  "frames":{
    "card_face":{"page":0,"x":2,"y":2,"w":64,"h":64,"border":{"l":26,"r":26,"t":20,"b":30},"pivot":{"x":0.5,"y":0.5}},
    "card_num_s1_1":{"page":1,"x":0,"y":0,"w":64,"h":64,"pivot":{"x":0,"y":1}},
    "card_shadow":{"page":0,"x":70,"y":2,"w":10,"h":10}}})";

}  // namespace

TEST(SpriteAtlas, ReadsPagesFramesBordersAndPivots) {
    const auto atlas = SpriteAtlas::Parse(kGood, "test");
    ASSERT_EQ(atlas.pages().size(), 2u);
    EXPECT_EQ(atlas.pages()[1].file, "Card_1.png");
    EXPECT_EQ(atlas.pages()[0].width, 256);
    EXPECT_FLOAT_EQ(atlas.scale(), 4.f);
    EXPECT_EQ(atlas.frames().size(), 3u);

    const auto* face = atlas.Find("card_face");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->nineSlice);
    EXPECT_EQ(face->border.l, 26);
    EXPECT_EQ(face->border.t, 20);
    EXPECT_EQ(face->border.b, 30);

    const auto* rank = atlas.Find("card_num_s1_1");
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->page, 1);
    EXPECT_FALSE(rank->nineSlice);
    EXPECT_FLOAT_EQ(rank->pivotX, 0.f);
    EXPECT_FLOAT_EQ(rank->pivotY, 1.f);

    // Without a pivot the frame is centred.
    EXPECT_FLOAT_EQ(atlas.Find("card_shadow")->pivotX, 0.5f);
    // The name extends the existing card_num_s1_1 by one digit, so a lookup by prefix would
    // wrongly succeed here.
    EXPECT_EQ(atlas.Find("card_num_s1_14"), nullptr);
}

TEST(SpriteAtlas, MalformedTablesGiveAnEmptyAtlasAndOneErrorLine) {
    const std::string page = R"("pages":[{"file":"A.png","w":100,"h":100}])";
    // Each table breaks one rule. The limits are checked on sums: x 90 plus width 20 passes the
    // page's 100, and borders of 6 and 6 exceed a frame 10 wide. Page 1 is unknown because the
    // only page has index 0.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not json", "{\"pages\":["},
        {"not an object", "[1,2]"},
        {"no pages", R"({"frames":{}})"},
        {"page in a folder", R"({"pages":[{"file":"../../etc/passwd","w":1,"h":1}],"frames":{}})"},
        {"page without size", R"({"pages":[{"file":"A.png"}],"frames":{}})"},
        {"no frames", "{" + page + "}"},
        {"unknown page", "{" + page + R"(,"frames":{"a":{"page":1,"x":0,"y":0,"w":1,"h":1}}})"},
        {"outside its page", "{" + page + R"(,"frames":{"a":{"page":0,"x":90,"y":0,"w":20,"h":1}}})"},
        {"negative position", "{" + page + R"(,"frames":{"a":{"page":0,"x":-1,"y":0,"w":2,"h":1}}})"},
        {"zero size", "{" + page + R"(,"frames":{"a":{"page":0,"x":0,"y":0,"w":0,"h":1}}})"},
        {"text for a number", "{" + page + R"(,"frames":{"a":{"page":0,"x":"0","y":0,"w":2,"h":1}}})"},
        {"border wider than frame",
         "{" + page +
             R"(,"frames":{"a":{"page":0,"x":0,"y":0,"w":10,"h":10,"border":{"l":6,"r":6,"t":0,"b":0}}}})"},
        {"bad pivot", "{" + page + R"(,"frames":{"a":{"page":0,"x":0,"y":0,"w":2,"h":2,"pivot":[0,0]}}})"},
        {"bad scale", "{" + page + R"(,"scale":0,"frames":{}})"},
    };
    for (const auto& [label, text] : cases) {
        // A fresh collector for each case keeps the count of one from including earlier cases.
        ErrorLog log;
        const auto atlas = SpriteAtlas::Parse(text, "bad.json");
        EXPECT_TRUE(atlas.empty()) << label;
        EXPECT_TRUE(atlas.pages().empty()) << label;
        // This one asserts, since the next line reads the first entry and must not run on an empty
        // list.
        ASSERT_EQ(log.lines.size(), 1u) << label;
        EXPECT_NE(log.lines[0].find("bad.json"), std::string::npos) << label << ": " << log.lines[0];
    }
}

TEST(SpriteAtlas, LoadReadsAFileAndReportsAMissingOne) {
    testing_support::TempDir dir;
    { std::ofstream(dir / "Card.json") << kGood; }
    // The stream above is a temporary that closes at the end of its statement, so the table is
    // fully on disk before it is loaded.
    EXPECT_EQ(SpriteAtlas::Load((dir / "Card.json").string()).frames().size(), 3u);

    ErrorLog log;
    EXPECT_TRUE(SpriteAtlas::Load((dir / "Missing.json").string()).empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Missing.json"), std::string::npos);
}
