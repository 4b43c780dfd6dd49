/*
 * Checks the two parsing steps of the promotion document. JsonSelfAd::FromJson turns the JSON text
 * into lists of icons and apps, refusing wrong types and capping the number of entries.
 * SelfAdEntry::Parse then splits one "file,priority,package" string, which FromJson leaves
 * unsplit. Both return an empty result on refusal and give the reason through an output argument.
 */
#include "ads/promotion/JsonSelfAd.h"

#include <gtest/gtest.h>

#include <string>

using pz::JsonSelfAd;
using pz::SelfAdEntry;
using Refusal = pz::SelfAdEntry::Refusal;

namespace {

TEST(JsonSelfAd, ReadsEveryFieldOfTheDocument) {
    std::string why;
    // The second app has nothing but an id, to show which defaults the other fields take. One icon
    // and one picture also lack the later comma parts.
    const auto doc = JsonSelfAd::FromJson(R"({"icon": ["a.png,2,com.pz.a", "b.png"],
        "app": [{"id": "com.pz.a", "url": "market://details?id=com.pz.a", "priority": 3, "title": "A",
                 "desc": "Game A", "reward": 5, "portrait_pic": ["a_1.png,1", "a_2.png"]},
                {"id": "com.pz.b"}]})",
                                          why);
    ASSERT_TRUE(doc) << why;
    // The strings arrive exactly as written, commas included; a missing priority is no error at
    // this stage.
    EXPECT_EQ(doc->icon, (std::vector<std::string>{"a.png,2,com.pz.a", "b.png"}));
    ASSERT_EQ(doc->app.size(), 2u);
    const auto& a = doc->app[0];
    EXPECT_EQ(a.id, "com.pz.a");
    EXPECT_EQ(a.url, "market://details?id=com.pz.a");
    EXPECT_EQ(a.priority, 3);
    EXPECT_EQ(a.title, "A");
    EXPECT_EQ(a.desc, "Game A");
    EXPECT_EQ(a.reward, 5);
    EXPECT_EQ(a.portrait_pic, (std::vector<std::string>{"a_1.png,1", "a_2.png"}));
    // Absent fields keep their defaults.
    EXPECT_EQ(doc->app[1].url, "");
    EXPECT_TRUE(doc->app[1].portrait_pic.empty());
    EXPECT_EQ(doc->droppedEntries, 0u);
}

TEST(JsonSelfAd, RefusesWhatIsNotThePromotionDocument) {
    // One value of the wrong type refuses the whole document, even deep inside a single app; the
    // entry isn't just skipped. Numbers aren't converted either: 1.5 is not cut to 1, and
    // 99999999999 is refused because a 32-bit int ends at 2147483647.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "<html><body>502 Bad Gateway</body></html>"},
        {"cut short", R"({"icon": ["a.png,1,com.pz.a")"},
        {"a list at the top", R"([{"id": "com.pz.a"}])"},
        {"icon a string where a list belongs", R"({"icon": "a.png,1,com.pz.a"})"},
        {"app a string where a list belongs", R"({"app": "com.pz.a"})"},
        {"an icon entry that is a number", R"({"icon": [7]})"},
        {"an app entry that is a list", R"({"app": [["com.pz.a"]]})"},
        {"portrait_pic a string", R"({"app": [{"id": "com.pz.a", "portrait_pic": "a_1.png"}]})"},
        {"id a number", R"({"app": [{"id": 12}]})"},
        {"priority a text", R"({"app": [{"id": "a", "priority": "high"}]})"},
        {"reward a fraction", R"({"app": [{"id": "a", "reward": 1.5}]})"},
        {"priority past an int", R"({"app": [{"id": "a", "priority": 99999999999}]})"},
        {"nested too deep", std::string(100, '[') + std::string(100, ']')},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a reason left by the previous case can't pass for this one.
        std::string why;
        EXPECT_FALSE(JsonSelfAd::FromJson(c.text, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(JsonSelfAd, KeepsABoundedNumberOfEntriesFromAHugeDocument) {
    std::string text = R"({"icon": [)";
    // Gives "i0,1,x", "i1,1,x" and so on, with a comma before all but the first.
    for (int i = 0; i < 10000; ++i) text += std::string(i ? "," : "") + "\"i" + std::to_string(i) + ",1,x\"";
    text += R"(], "app": [)";
    for (int i = 0; i < 10000; ++i)
        text += std::string(i ? "," : "") + R"({"id":"a)" + std::to_string(i) +
                R"(","portrait_pic":["1","2","3","4","5","6","7","8","9"]})";
    ASSERT_LT(text.size(), std::size_t(1024 * 1024));
    text += "]}";
    std::string why;
    const auto doc = JsonSelfAd::FromJson(text, why);
    ASSERT_TRUE(doc) << why;
    EXPECT_EQ(doc->icon.size(), JsonSelfAd::kMaxIcons);
    ASSERT_EQ(doc->app.size(), JsonSelfAd::kMaxApps);
    EXPECT_EQ(doc->app.front().id, "a0");  // the first ones, in document order
    EXPECT_EQ(doc->app.front().portrait_pic.size(), JsonSelfAd::kMaxPictures);
    // An app over the limit counts as one dropped entry, whatever pictures it holds. Only the apps
    // that are kept add their surplus pictures, nine minus the limit for each.
    EXPECT_EQ(doc->droppedEntries, (10000 - JsonSelfAd::kMaxIcons) + (10000 - JsonSelfAd::kMaxApps) +
                                       JsonSelfAd::kMaxApps * (9 - JsonSelfAd::kMaxPictures));
}

TEST(SelfAdEntry, SplitsFilePriorityAndPackage) {
    // A missing priority becomes 1 and a missing package stays empty. In "a.png, 7
    // ,com.pz.a,extra" the spaces around 7 are ignored and the fourth part is dropped. Negative
    // priorities are accepted.
    const struct {
        std::string text;
        std::string file;
        int priority;
        std::string packageId;
    } cases[] = {
        {"a.png,2,com.pz.a", "a.png", 2, "com.pz.a"},
        {"a.png,2", "a.png", 2, ""},  // two parts: no package, attached to no campaign
        {"a.png", "a.png", 1, ""},
        {"a.png, 7 ,com.pz.a,extra", "a.png", 7, "com.pz.a"},
        {"a.png,-3,x", "a.png", -3, "x"},
    };
    for (const auto& c : cases) {
        Refusal refusal{};
        std::string why;
        const auto entry = SelfAdEntry::Parse(c.text, refusal, why);
        ASSERT_TRUE(entry) << c.text << ": " << why;
        EXPECT_EQ(refusal, Refusal::None);
        EXPECT_EQ(entry->file, c.file) << c.text;
        EXPECT_EQ(entry->priority, c.priority) << c.text;
        EXPECT_EQ(entry->packageId, c.packageId) << c.text;
    }
}

TEST(SelfAdEntry, RefusesPrioritiesThatAreNotWholeNumbersAndNamesThatLeaveTheFolder) {
    // Each text breaks one rule only: bad priorities come with a plain a.png, unsafe names with
    // priority 1, so the expected refusal doesn't depend on which check runs first. An empty
    // priority is refused, though a missing one is allowed. The length 21 keeps what follows the
    // NUL byte; without it the string would end as "a.png" and be accepted. Names are refused for
    // either kind of slash, for percent-encoded dots, for a leading dot and for being empty.
    const struct {
        std::string text;
        Refusal refusal;
    } cases[] = {
        {"a.png,high,com.pz.a", Refusal::BadPriority},
        {"a.png,,com.pz.a", Refusal::BadPriority},
        {"a.png,1.5", Refusal::BadPriority},
        {"a.png,99999999999", Refusal::BadPriority},
        {"../a.png,1,com.pz.a", Refusal::UnsafeFile},
        {"..,1,com.pz.a", Refusal::UnsafeFile},
        {"icons/a.png,1,com.pz.a", Refusal::UnsafeFile},
        {"/etc/passwd,1,com.pz.a", Refusal::UnsafeFile},
        {"..\\a.png,1", Refusal::UnsafeFile},
        {std::string("a.png\0.jpg,1,com.pz.a", 21), Refusal::UnsafeFile},
        {"a.png?x=../../b,1", Refusal::UnsafeFile},
        {"%2e%2e%2fa.png,1", Refusal::UnsafeFile},
        {"http://evil.example/a.png,1", Refusal::UnsafeFile},
        {",1,com.pz.a", Refusal::UnsafeFile},
        {".hidden,1", Refusal::UnsafeFile},
    };
    for (const auto& c : cases) {
        Refusal refusal{};
        std::string why;
        EXPECT_FALSE(SelfAdEntry::Parse(c.text, refusal, why)) << c.text;
        // Checked along with the empty result, so that a text refused for the wrong reason also
        // fails.
        EXPECT_EQ(refusal, c.refusal) << c.text;
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
