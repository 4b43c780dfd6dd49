// The maker's cross-promotion end to end: the built game, headless, against a server of the test's own
// on 127.0.0.1 that serves the configuration, the promotion document, icons and pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/PackagedConfig.h"
#include "e2e/SolitaireSession.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

namespace e2e {
namespace {

const std::string kA = "com.pz.a", kB = "com.pz.b", kC = "com.pz.c";

// The packaged table as the engine's remote settings serve it: only our own promotion is an ad item.
std::string ServedConfig() {
    nlohmann::json served = PackagedConfig();
    served["ad_provider"] = "own=1";
    served["adm_provider"] = "";
    served["full_opts"] = "own_f=1";
    served["recommend_ads"] = "exe=1;ids=" + kA + "/" + kB + "/" + kC;
    return served.dump();
}

std::string Document() {
    nlohmann::json document = {{"icon", nlohmann::json::array()}, {"app", nlohmann::json::array()}};
    for (const std::string& id : {kA, kB, kC}) {
        const std::string letter = id.substr(id.size() - 1);
        document["icon"].push_back(letter + "_icon.png,1," + id);
        document["app"].push_back({{"id", id},
                                   {"url", "https://play.google.com/store/apps/details?id=" + id},
                                   {"priority", 1},
                                   {"title", "Game " + letter},
                                   {"desc", ""},
                                   {"reward", 0},
                                   {"portrait_pic", {letter + "_pic.png,1"}}});
    }
    return document.dump();
}

class PromotionE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
    testing_support::LocalHttpServer http;
    std::map<std::string, std::string> files;  // path -> body
    std::mutex mutex;
    std::map<std::string, int> requests;
    std::string oldDataHome;

    void SetUp() override {
        files["/config.json"] = ServedConfig();
        files["/remote_config/conf/normal.conf"] = Document();
        for (const std::string letter : {"a", "b", "c"}) {
            files["/remote_config/icon/" + letter + "_icon.png"] = testing_support::PngBytes(96, 96);
            files["/remote_config/pic/" + letter + "_pic.png"] = testing_support::PngBytes(360, 640);
        }
        http.server.Get(R"(/(.*))",
                        [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        ASSERT_TRUE(http.Start());
        session.AddArguments(
            {"--config-url", http.Url("/config.json"), "--open-url-log", (dir / "opened.txt").string()});
        // The third app counts as installed: the desktop finds its entry among the applications.
        if (const char* home = std::getenv("XDG_DATA_HOME")) oldDataHome = home;
        std::filesystem::create_directories(dir / "xdg/applications");
        std::ofstream(dir / "xdg/applications" / (kC + ".desktop")) << "[Desktop Entry]\nName=C\n";
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    }
    void TearDown() override {
        if (oldDataHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
    }
    void Answer(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        ++requests[req.path];
        const auto it = files.find(req.path);
        if (it == files.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, req.path.ends_with(".png") ? "image/png" : "application/json");
    }
    // Files of the picture cache in the data folder: named by 32 hexadecimal digits.
    std::size_t CachedFiles() const {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) {
            const std::string name = entry.path().filename().string();
            count += name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
        }
        return count;
    }
    int Requests(const std::string& path) {
        std::lock_guard lock(mutex);
        return requests[path];
    }
    // Every analytics line the run wrote, of every provider.
    std::string AnalyticsLines() const {
        std::string all;
        if (!std::filesystem::is_directory(dir / "data/analytics")) return all;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "data/analytics")) {
            std::ifstream in(entry.path());
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }
    std::string Opened() {
        std::ifstream in(dir / "opened.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// The configuration, the document, then the pictures one at a time: each settle lets the network
// answer, each wait lets the campaigns be built one a fixed step.
const std::vector<std::string> kPromotionReady = {"wait 2", "settle", "wait 1", "settle",   "wait 1",
                                                  "settle", "wait 1", "settle", "wait 0.5", "settle"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const nlohmann::json* View(const nlohmann::json& dump, const std::string& name) {
    for (const auto& view : dump["promotion"]["views"])
        if (view["path"].get<std::string>().ends_with(name)) return &view;
    return nullptr;
}

const nlohmann::json* GiftIcon(const nlohmann::json& dump, const std::string& dialog) {
    for (const auto& icon : dump["promotion"]["giftIcons"])
        if (icon["path"].get<std::string>().find(dialog) != std::string::npos) return &icon;
    return nullptr;
}

}  // namespace

TEST_F(PromotionE2E, TheThreePlacementsShowTheServedCampaignsAndAClickOpensTheStorePage) {
    const std::vector<std::string> openOptions = {"click BtnOption", "wait 0.6", "settle", "frames 2"};
    const std::vector<std::string> closeOptions = {"key back", "wait 0.6"};
    ASSERT_EQ(session.Run(Join({kPromotionReady,
                                {"dump ready"},
                                openOptions,
                                {"dump icon1"},
                                closeOptions,
                                openOptions,
                                {"dump icon2"},
                                closeOptions,
                                openOptions,
                                {"dump icon3"},
                                {"click uiGiftBtn", "settle", "frames 2", "dump interstitial"},
                                {"click uiAdImageBtn", "frames 2", "dump clicked"},
                                closeOptions,
                                {"key back", "settle", "frames 2", "dump quit"}})),
              0)
        << session.Log();
    const auto ready = session.Dump("ready");
    ASSERT_EQ(ready["promotion"]["campaigns"].size(), 3u) << ready["promotion"].dump();
    for (const auto& campaign : ready["promotion"]["campaigns"]) {
        const bool installed = campaign["id"] == kC;
        EXPECT_EQ(campaign["installed"], installed) << campaign.dump();
        // An installed app is listed but loads no picture (icons come with the icon list, before the
        // apps are known).
        EXPECT_EQ(campaign["picturesLoaded"], installed ? 0 : 1) << campaign.dump();
        EXPECT_EQ(campaign["iconsLoaded"], 1) << campaign.dump();
    }
    // The gift icon takes the recommended apps in turn; the installed one never shows.
    std::vector<std::string> shown;
    for (const char* name : {"icon1", "icon2", "icon3"}) {
        const auto dump = session.Dump(name);
        const auto* icon = GiftIcon(dump, "UITipOption");
        ASSERT_NE(icon, nullptr) << dump["promotion"].dump();
        EXPECT_TRUE((*icon)["shown"]);
        EXPECT_TRUE((*icon)["picture"]) << name;
        shown.push_back((*icon)["campaign"]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{kA, kB, kA}));
    // A tap on the icon shows that app's interstitial with its picture.
    const auto interstitial = session.Dump("interstitial");
    const auto* window = View(interstitial, "PzAdsWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE((*window)["shown"]);
    EXPECT_EQ((*window)["campaign"], kA);
    EXPECT_TRUE((*window)["picture"]);
    // A tap on the picture opens the store page and closes the interstitial.
    EXPECT_EQ(Opened(), "https://play.google.com/store/apps/details?id=" + kA + "\n");
    EXPECT_FALSE((*View(session.Dump("clicked"), "PzAdsWindow"))["shown"]);
    // Both taps reach analytics, the package name without its dots.
    const std::string analytics = AnalyticsLines();
    EXPECT_NE(analytics.find("AD_RECOMMEND_ICON:compza"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("AD_RECOMMEND_INTERSTITIAL:compza"), std::string::npos) << analytics;
    // The back key's quit window is the promotion's, with a promoted picture.
    const auto quit = session.Dump("quit");
    const auto* quitView = View(quit, "PzAdQuit");
    ASSERT_NE(quitView, nullptr);
    EXPECT_TRUE((*quitView)["shown"]) << quit["dialogs"].dump();
    EXPECT_TRUE((*quitView)["picture"]);
    EXPECT_NE((*quitView)["campaign"], kC);
}

}  // namespace e2e

namespace e2e {

// The pictures stay in the cache across runs. The document is fetched anew each run, so without the
// server there are no campaigns (nothing is shown: no icon, the plain quit window), and once the
// document is served again its campaigns are ready from the cache without a picture request.
TEST_F(PromotionE2E, TheCacheOutlivesTheRunAndServesTheNextOneWithoutDownloads) {
    ASSERT_EQ(session.Run(Join({kPromotionReady, {"dump first"}})), 0) << session.Log();
    ASSERT_EQ(session.Dump("first")["promotion"]["campaigns"].size(), 3u);
    const int pictureRequests = Requests("/remote_config/pic/a_pic.png");
    EXPECT_EQ(pictureRequests, 1);

    http.Stop();
    // Without its server the configuration falls back to the packaged table after ten seconds.
    ASSERT_EQ(session.Run(Join({{"wait 11", "settle"},
                                kPromotionReady,
                                {"click BtnOption", "wait 0.6", "frames 2", "dump offline-options",
                                 "key back", "wait 0.6", "key back", "frames 2", "dump offline-quit"}})),
              0)
        << session.Log();
    const auto options = session.Dump("offline-options");
    EXPECT_TRUE(options["promotion"]["campaigns"].empty());
    const auto* icon = GiftIcon(options, "UITipOption");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE((*icon)["shown"]);
    const auto quit = session.Dump("offline-quit");
    EXPECT_FALSE((*View(quit, "PzAdQuit"))["shown"]);
    EXPECT_NE(quit["dialogs"].dump().find("PzQuitWindow"), std::string::npos) << quit["dialogs"].dump();
    EXPECT_TRUE(session.LogContains("AssetDownloader: "));
    EXPECT_EQ(CachedFiles(), 5u) << "three icons and the pictures of the two apps not installed";

    // The same server again, at the same address (the cache is keyed by it): only the document is asked for.
    httplib::Server again;
    again.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    ASSERT_TRUE(again.bind_to_port("127.0.0.1", http.port()));
    std::thread serving([&again] { again.listen_after_bind(); });
    ASSERT_EQ(session.Run(Join(
                  {kPromotionReady, {"click BtnOption", "wait 0.6", "settle", "frames 2", "dump cached"}})),
              0)
        << session.Log();
    again.stop();
    serving.join();
    const auto cached = session.Dump("cached");
    const auto* cachedIcon = GiftIcon(cached, "UITipOption");
    ASSERT_NE(cachedIcon, nullptr);
    EXPECT_TRUE((*cachedIcon)["shown"]);
    EXPECT_TRUE((*cachedIcon)["picture"]);
    EXPECT_EQ(Requests("/remote_config/pic/a_pic.png"), pictureRequests);
    EXPECT_EQ(Requests("/remote_config/icon/a_icon.png"), 1);
}

}  // namespace e2e

namespace e2e {

// Between games the ad core picks among the loaded interstitials; with the promotion the only item,
// every third new game shows a promoted picture, closed by its button.
TEST_F(PromotionE2E, TheAdCoreShowsThePromotionAsItsInterstitialBetweenGames) {
    const std::string menu = "UIControl/CanvasFloat/UITipGame/Fit/Panel/BtnPlay";
    std::vector<std::string> lines = kPromotionReady;
    for (int game = 1; game <= 3; ++game)
        lines.insert(lines.end(), {"click BtnShowTipGame", "wait 0.6", "click " + menu, "frames 2", "settle",
                                   "dump game" + std::to_string(game), "wait 3"});
    lines.insert(lines.end(),
                 {"settle", "frames 2", "dump shown", "click uiCloseBtn", "frames 2", "dump closed"});
    ASSERT_EQ(session.Run(lines), 0) << session.Log();
    for (const char* name : {"game1", "game2"})
        EXPECT_FALSE((*View(session.Dump(name), "PzAdsWindow"))["shown"]) << name;
    const auto shown = session.Dump("shown");
    const auto* window = View(shown, "PzAdsWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE((*window)["shown"]) << session.Log();
    EXPECT_TRUE((*window)["picture"]);
    EXPECT_NE((*window)["campaign"], kC);
    EXPECT_FALSE((*View(session.Dump("closed"), "PzAdsWindow"))["shown"]);
    EXPECT_TRUE(session.LogContains("interstitial_closed"));
}

}  // namespace e2e

namespace e2e {

// A server that answers with everything but pictures: the promotion shows nothing, each refusal leaves
// its line in the log, and the game plays on as it would without a promotion.
TEST_F(PromotionE2E, AServerOfBrokenPicturesLeavesTheGameAsItWas) {
    const std::string picture = testing_support::PngBytes(64, 64, true);
    {
        std::lock_guard lock(mutex);
        files["/remote_config/icon/a_icon.png"] = "<!DOCTYPE html><html><body>Sign in</body></html>";
        files["/remote_config/pic/a_pic.png"] = testing_support::PngDeclaring(20000, 20000);
        files.erase("/remote_config/icon/b_icon.png");  // 404
        files["/remote_config/pic/b_pic.png"] = picture.substr(0, picture.size() / 2);
        files["/remote_config/icon/c_icon.png"] = std::string(5u * 1024 * 1024, 'x');  // over the cap
    }
    ASSERT_EQ(session.Run(Join(
                  {kPromotionReady,
                   {"dump ready", "click BtnOption", "wait 0.6", "settle", "frames 2", "dump options",
                    "key back", "wait 0.6", "key back", "frames 2", "dump quit", "key back", "frames 2",
                    "click BtnShowTipGame", "wait 0.6",
                    "click UIControl/CanvasFloat/UITipGame/Fit/Panel/BtnPlay", "wait 3", "dump dealt"}})),
              0)
        << session.Log();
    const auto ready = session.Dump("ready");
    EXPECT_EQ(ready["promotion"]["campaigns"].size(), 3u);
    for (const auto& campaign : ready["promotion"]["campaigns"]) {
        EXPECT_EQ(campaign["picturesLoaded"], 0) << campaign.dump();
        EXPECT_EQ(campaign["iconsLoaded"], 0) << campaign.dump();
    }
    const auto options = session.Dump("options");
    EXPECT_FALSE((*GiftIcon(options, "UITipOption"))["shown"]);
    const auto quit = session.Dump("quit");
    EXPECT_FALSE((*View(quit, "PzAdQuit"))["shown"]);
    EXPECT_NE(quit["dialogs"].dump().find("PzQuitWindow"), std::string::npos) << quit["dialogs"].dump();
    const auto dealt = session.Dump("dealt");
    EXPECT_EQ(dealt["state"], 2) << "a game in play";
    for (const char* reason :
         {"not a PNG or JPEG", "not decodable", "HTTP 404", "20000 x 20000", "larger than"})
        EXPECT_TRUE(session.LogContains(reason)) << reason;
    EXPECT_EQ(CachedFiles(), 0u);
}

}  // namespace e2e
