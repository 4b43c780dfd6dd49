/*
 * Runs the promotion of other apps from its JSON document to campaigns with pictures in the
 * download cache, against a local server. A test sets the document, the pictures and the installed
 * apps first; Start then calls Init and steps frames until the campaigns are listed and the
 * downloads have ended. The checks read the shared campaign list, the server's request counts per
 * path and the captured log. Paths without an answer give a 404 but are still counted, so a count
 * of zero means that nothing asked.
 */
#include "ads/promotion/SelfAd.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "PromotionWorld.h"
#include "ads/core/AdSdk.h"
#include "ads/promotion/AssetDownloader.h"
#include "ads/promotion/PackageInstalledUtils.h"
#include "ads/promotion/SelfAdWrapper.h"
#include "engine/WorkerTasks.h"
#include "platform/core/LogLines.h"

using promotion_test::Answer;
using promotion_test::PngBytes;
using pz::SelfAd;
using pz::SelfAdCampaign;
using testing_support::LogLines;

namespace {

// The builder skips entries carrying this id, so the tests take it from the same function instead
// of writing an id down.
const std::string kOwn = pz::PackageInstalledUtils::OwnPackageId();

// The device's answer about installed apps, for the apps the test names.
struct InstalledApps : pz::PlatformUtilsAbstract {
    std::set<std::string> ids;
    int asked = 0;
    bool IsPackageInstalled(const std::string& id) override {
        ++asked;
        return ids.contains(id);
    }
};

nlohmann::json App(const std::string& id, std::vector<std::string> pictures) {
    // Each inner pair starts with a string, so the JSON library reads the list as an object with
    // three members and not as an array of arrays.
    return {{"id", id},
            {"url", "https://play.google.com/store/apps/details?id=" + id},
            {"portrait_pic", pictures}};
}

// The fake for installed apps is shared with the code under test, so a test can still fill in its
// ids after SetUp, as long as it does so before the campaigns are built.
struct SelfAdTest : promotion_test::PromotionWorld {
    std::shared_ptr<InstalledApps> installed = std::make_shared<InstalledApps>();
    SelfAd* selfAd = nullptr;

    void SetUp() override {
        PromotionWorld::SetUp();
        // The fake goes in before the first use of SelfAd, so no question about an installed app
        // reaches anything else.
        pz::PackageInstalledUtils::Init(installed);
        selfAd = SelfAd::Instance();
        ASSERT_NE(selfAd, nullptr);
    }
    void ServeDocument(const nlohmann::json& document) {
        // This is where the default document source ends up when it is resolved against the
        // world's "/config.json" address.
        Serve("/remote_config/conf/normal.conf", {.body = document.dump(), .type = "application/json"});
    }
    // Names are full server paths, with the leading slash. Each gets the same valid 8 by 8
    // picture.
    void ServePictures(const std::vector<std::string>& names) {
        for (const auto& name : names) Serve(name, {.body = PngBytes(8, 8)});
    }
    // Init with the defaults, then steps until the queue is empty and the campaigns are built.
    void Start(std::size_t campaigns) {
        selfAd->Init("", "", "");
        // All three conditions are needed. The downloader and the workers are also idle before the
        // document has arrived, so only the list size shows that building has happened; the other
        // two then wait for the pictures. Campaigns without pictures count towards the size as
        // well.
        ASSERT_TRUE(StepUntil([&] {
            auto* downloader = pz::AssetDownloader::Instance();
            return selfAd->selfAdUnitList.size() >= campaigns && !downloader->isRunning &&
                   app->Service<engine::WorkerTasks>().Pending() == 0;
        })) << selfAd->selfAdUnitList.size();
        StepFor(0.1);  // anything still to come would show now
    }
    [[nodiscard]] std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& campaign : selfAd->selfAdUnitList) ids.push_back(campaign->id);
        return ids;
    }
};

// An empty value takes the fallback, a relative one replaces the last part of the base address,
// and a full address stands alone. For example, "promo/pics/" against a base ending in
// "/a/config.json" gives a path of "/a/promo/pics/": the file name goes and the folder stays.
TEST_F(SelfAdTest, TheDefaultSourcesAreRelativeToTheConfigurationsAddress) {
    const struct {
        std::string base, value, fallback, resolved;
    } cases[] = {
        {"http://127.0.0.1:8000/config.json", "", SelfAd::conf_url,
         "http://127.0.0.1:8000/remote_config/conf/normal.conf"},
        {"https://cdn.example.com/solitaire/config.json", "", SelfAd::icon_url,
         "https://cdn.example.com/solitaire/remote_config/icon/"},
        {"https://cdn.example.com/a/config.json", "promo/pics/", SelfAd::pic_url,
         "https://cdn.example.com/a/promo/pics/"},
        {"https://cdn.example.com/a/config.json", "https://other.example.com/p.conf", SelfAd::conf_url,
         "https://other.example.com/p.conf"},
        {"", "https://other.example.com/p.conf", SelfAd::conf_url, "https://other.example.com/p.conf"},
        {"", "", SelfAd::conf_url, ""},  // nothing to resolve against: no document
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelfAd::ResolveSource(c.base, c.value, c.fallback), c.resolved)
            << c.base << " + " << c.value;
}

TEST_F(SelfAdTest, BuildsOneCampaignPerPromotedAppAndLeavesOutWhatItMust) {
    // One document holds the good and the bad entries together, so it also shows that a bad entry
    // does not stop those after it. An icon entry reads "file,priority,app id"; a picture entry
    // may leave out the priority, as "a2.png" does.
    installed->ids = {"com.pz.b"};
    ServeDocument({{"icon",
                    {"a.png,1,com.pz.a", "none.png,2", "../up.png,1,com.pz.a", "b.png,1,com.pz.b",
                     "own.png,1," + kOwn}},
                   {"app",
                    {App("com.pz.a", {"a1.png,1", "a2.png", "../../etc/passwd,1"}),
                     App("com.pz.b", {"b1.png"}), App(kOwn, {"own1.png"}), App("com.pz.c", {"c1.png"})}}});
    // The picture of the installed app is served too, so that its request count of zero can only
    // come from the client not asking.
    ServePictures({"/remote_config/icon/a.png", "/remote_config/icon/none.png", "/remote_config/icon/b.png",
                   "/remote_config/pic/a1.png", "/remote_config/pic/a2.png", "/remote_config/pic/b1.png",
                   "/remote_config/pic/c1.png"});
    LogLines log;
    // The document names four apps, and this app's own one drops out, which leaves three. The
    // installed one is among them.
    Start(3);
    // In document order; this app's own entries are skipped.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"com.pz.a", "com.pz.b", "com.pz.c"}));
    const auto& a = *selfAd->selfAdUnitList[0];
    const auto& b = *selfAd->selfAdUnitList[1];
    const auto& c = *selfAd->selfAdUnitList[2];
    // Two icon entries name com.pz.a, but the one that climbs out of the icon folder is refused,
    // so one remains.
    ASSERT_EQ(a.assetsIcon.size(), 1u);
    EXPECT_EQ(a.assetsPortrait.size(), 2u) << "the picture named outside its folder is skipped";
    // No icon entry names com.pz.c, and the app still gets its campaign.
    EXPECT_TRUE(c.assetsIcon.empty());
    // An installed app is listed but loads no picture and never counts as loaded.
    EXPECT_TRUE(b.packageInstalled);
    EXPECT_TRUE(b.assetsPortrait.empty());
    EXPECT_EQ(Requests("/remote_config/pic/b1.png"), 0);
    EXPECT_FALSE(selfAd->selfAdUnitList[1]->IsIconLoaded());
    EXPECT_FALSE(selfAd->selfAdUnitList[1]->IsPortraitLoaded());
    // The icon of two parts is fetched but belongs to no campaign.
    EXPECT_EQ(Requests("/remote_config/icon/none.png"), 1);
    for (const auto& campaign : selfAd->selfAdUnitList)
        for (const auto& icon : campaign->assetsIcon) EXPECT_EQ(icon->id, campaign->id);
    EXPECT_EQ(Requests("/remote_config/icon/own.png"), 0);
    EXPECT_EQ(Requests("/remote_config/pic/own1.png"), 0);
    // These are the places the climbing names could lead to. From "/remote_config/icon/",
    // "../up.png" gives "/remote_config/up.png"; from "/remote_config/pic/", "../../etc/passwd"
    // gives "/etc/passwd".
    EXPECT_EQ(Requests("/up.png") + Requests("/remote_config/up.png") + Requests("/etc/passwd"), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "SelfAd icon skipped"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "SelfAd picture of com.pz.a skipped"));
    // Loaded pictures point into the cache.
    EXPECT_TRUE(selfAd->selfAdUnitList[0]->IsPortraitLoaded());
    // The cache file is derived from the full address of the icon, so the test asks the downloader
    // for it with the same address.
    EXPECT_EQ(selfAd->selfAdUnitList[0]->GetIconUnit(),
              pz::AssetDownloader::Instance()->CacheFile(Url("/remote_config/icon/a.png")).string());
}

// A bad priority is treated more strictly than a bad file name: reading stops there and no
// campaign is built, even for com.pz.a, whose entries are all good. The icon after the bad entry
// is not requested. Nothing is expected about the icon before it.
TEST_F(SelfAdTest, APriorityThatIsNotAWholeNumberEndsTheDocument) {
    ServeDocument({{"icon", {"a.png,1,com.pz.a", "b.png,high,com.pz.b", "c.png,1,com.pz.c"}},
                   {"app", {App("com.pz.a", {"a1.png"})}}});
    ServePictures({"/remote_config/icon/a.png", "/remote_config/icon/c.png", "/remote_config/pic/a1.png"});
    LogLines log;
    selfAd->Init("", "", "");
    // Start cannot be used here, since it waits for a campaign and none will come. A fixed time
    // gives any stray request the chance to show up.
    StepFor(0.5);
    EXPECT_TRUE(selfAd->selfAdUnitList.empty());
    EXPECT_EQ(Requests("/remote_config/icon/c.png"), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "is not a whole number"));
}

TEST_F(SelfAdTest, ADocumentThatIsNotOneIsLoggedOnceAndIgnored) {
    // This text tries to act on a terminal with an escape sequence, to begin a log line of its own
    // with a line break, and to flood the log with its length.
    const std::string hostile = std::string("<html>\x1b[2J\r\nfake log line", 24) + std::string(5000, 'x');
    // After the text that is not JSON come three that parse but have the wrong shape: a string
    // where the icon list belongs, a string where a picture list belongs, and an object where the
    // app list belongs.
    const std::string documents[] = {
        hostile,
        R"({"icon": "a.png,1,com.pz.a", "app": []})",
        R"({"app": [{"id": "com.pz.a", "portrait_pic": "a1.png"}]})",
        R"({"app": {"id": "com.pz.a"}})",
    };
    for (const auto& text : documents) {
        SCOPED_TRACE(text.substr(0, 40));
        // A fresh capture for each document keeps the count below to the lines of that document
        // alone.
        LogLines log;
        // The text is handed over directly, so no server or download takes part in this test.
        selfAd->ProcessDocument(text);
        StepFor(0.2);
        EXPECT_TRUE(selfAd->selfAdUnitList.empty());
        int lines = 0;
        for (const auto& line : log.At(engine::LogLevel::Warning)) {
            // Other warnings may be logged in the same time; only the lines about the document are
            // counted.
            if (line.find("SelfAd FromJson ex : ") == std::string::npos) continue;
            ++lines;
            EXPECT_LT(line.size(), 600u) << "only the start of the document is logged";
            EXPECT_EQ(line.find_first_of("\x1b\r\n"), std::string::npos)
                << "no control characters reach the log";
        }
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(SelfAdTest, TenThousandAppsBuildABoundedListWithOneLogLine) {
    nlohmann::json apps = nlohmann::json::array();
    // The apps have an id and nothing else, so no picture is downloaded and the test measures the
    // list alone.
    for (int i = 0; i < 10000; ++i) apps.push_back({{"id", "com.pz.app" + std::to_string(i)}});
    ServeDocument({{"app", apps}});
    LogLines log;
    // Start returns once the list has at least this many campaigns, so the exact comparison that
    // follows is what catches a list that grew past the limit.
    Start(pz::JsonSelfAd::kMaxApps);
    EXPECT_EQ(selfAd->selfAdUnitList.size(), pz::JsonSelfAd::kMaxApps);
    int lines = 0;
    // A comparison adds 1 when the text is found and 0 when it is not. A warning for each app left
    // out would make this count run into the thousands.
    for (const auto& line : log.At(engine::LogLevel::Warning))
        lines += line.find("entries left out") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SelfAdTest, APictureAlreadyInTheCacheIsUsableAtOnceWithoutARequest) {
    const std::string picture = Url("/remote_config/pic/a1.png");
    // The file has to be in place before Init, because the cache is looked at when the campaign
    // asks for its picture.
    const auto cached = pz::AssetDownloader::Instance()->CacheFile(picture);
    { std::ofstream(cached, std::ios::binary) << PngBytes(8, 8); }
    // Neither picture has an answer on the server, so a loaded portrait can only have come from
    // the file written above. The icon's 404 does not keep the campaign off the list.
    ServeDocument({{"icon", {"a.png,1,com.pz.a"}}, {"app", {App("com.pz.a", {"a1.png"})}}});
    Start(1);
    // The checked access throws on an empty list, which fails the test instead of reading past the
    // end.
    const auto& asset = *selfAd->selfAdUnitList[0]->assetsPortrait.at(0);
    EXPECT_TRUE(asset.isLoaded);
    EXPECT_EQ(asset.assetUrl, cached.string());
    EXPECT_EQ(Requests("/remote_config/pic/a1.png"), 0);
}

// The gift icon's rotation (the ad core's pick over the "own" item) and the interstitial's.
TEST_F(SelfAdTest, ReadyCampaignsAreShownInTurn) {
    // The fourth app counts as installed, so it has a campaign that never becomes ready and both
    // rotations must step over it.
    installed->ids = {"com.pz.d"};
    nlohmann::json icons = nlohmann::json::array(), apps = nlohmann::json::array();
    std::vector<std::string> files;
    for (const std::string letter : {"a", "b", "c", "d"}) {
        icons.push_back(letter + ".png,1,com.pz." + letter);
        apps.push_back(App("com.pz." + letter, {letter + "1.png"}));
        files.push_back("/remote_config/icon/" + letter + ".png");
        files.push_back("/remote_config/pic/" + letter + "1.png");
    }
    ServeDocument({{"icon", icons}, {"app", apps}});
    ServePictures(files);
    Start(4);
    pz::AdSdk* sdk = pz::AdSdk::Instance();
    ASSERT_NE(sdk, nullptr);
    sdk->selfAdWrapper = std::make_shared<pz::SelfAdWrapper>();
    // The second id is the installed app and the last one has no campaign. The picks therefore go
    // a, over d to b, then c, then over the unknown id back to a.
    sdk->recommendAds = {"com.pz.a", "com.pz.d", "com.pz.b", "com.pz.c", "com.pz.unknown"};
    std::vector<std::string> recommended, interstitials;
    // The two rotations are called by turns on purpose. Each keeps its own place: if they shared
    // one, each list would miss every other campaign.
    for (int i = 0; i < 4; ++i) {
        const auto campaign = sdk->GetRecommendCampaign();
        recommended.push_back(campaign ? campaign->id : "none");
        const auto shown = selfAd->GetInterstitial(true);
        interstitials.push_back(shown ? shown->id : "none");
    }
    EXPECT_EQ(recommended, (std::vector<std::string>{"com.pz.a", "com.pz.b", "com.pz.c", "com.pz.a"}));
    EXPECT_EQ(interstitials, (std::vector<std::string>{"com.pz.a", "com.pz.b", "com.pz.c", "com.pz.a"}));
    EXPECT_TRUE(selfAd->InterstitialReady(true));
    // The documents built by App have portrait pictures only.
    EXPECT_FALSE(selfAd->InterstitialReady(false)) << "there are no landscape pictures";
    EXPECT_EQ(selfAd->GetInterstitial(false), nullptr);
}

// The two downloads fail in different ways: the icon with an error status, the picture with a
// success status but a body that is not a picture. The campaign is listed all the same, which is
// why Start(1) returns; being listed and being ready are separate things.
TEST_F(SelfAdTest, WithoutAnyLoadedPictureNothingIsReady) {
    ServeDocument({{"icon", {"a.png,1,com.pz.a"}}, {"app", {App("com.pz.a", {"a1.png"})}}});
    Serve("/remote_config/icon/a.png", {.status = 404});
    Serve("/remote_config/pic/a1.png", {.body = "<html>not a picture</html>", .type = "text/html"});
    Start(1);
    EXPECT_FALSE(selfAd->InterstitialReady(true));
    EXPECT_EQ(selfAd->GetInterstitial(true), nullptr);
    std::shared_ptr<SelfAdCampaign> campaign;
    EXPECT_FALSE(selfAd->TryGetAdCampaign("com.pz.a", true, campaign));
    // A picture that is not loaded is reported as an empty string, so a caller can test for that
    // before using the path.
    EXPECT_EQ(selfAd->selfAdUnitList[0]->GetIconUnit(), "");
    EXPECT_EQ(selfAd->selfAdUnitList[0]->GetInterstitial(true), "");
}

}  // namespace
