// The game's ad policy: the start-up order with and without Firebase, the item factory, the quit,
// upgrade and ad-break dialogs over the ad layer, and the test device list.
#include "ads/policy/AdLogicManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob/AdAdmob.h"
#include "ads/admob/AdOpenManager.h"
#include "ads/config/AdConfig.h"
#include "ads/config/DefaultConfig.h"
#include "ads/config/EngineRemoteConfig.h"
#include "ads/config/FirebaseRemoteConfig.h"
#include "ads/config/RemoteConfigProvider.h"
#include "ads/core/AdBase.h"
#include "ads/core/AdSdk.h"
#include "ads/core/AdSelfBase.h"
#include "ads/policy/AdLogicModules.h"
#include "engine/App.h"
#include "engine/Node.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "platform/core/LogLines.h"
#include "screens/ScreenComponents.h"
#include "screens/dialogs/PzAdBreak.h"
#include "screens/dialogs/PzMessageDialog.h"
#include "screens/dialogs/PzQuitWindow.h"
#include "support/TempDir.h"

using pz::AdLogicManager;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Records what the start-up asks of the modules it does not own.
struct RecordingModules : pz::AdLogicModules {
    // One entry for each request, in order, so a comparison with the whole list also catches
    // extra, repeated or reordered steps.
    std::vector<std::string> calls;
    std::vector<std::string> analytics;
    std::shared_ptr<pz::AdBase> selfAdItem;
    // The answer of ShowQuitCampaign; false makes the manager fall back to the plain quit window.
    bool showsCampaign = true;
    void InitAnalytics(const std::vector<std::string>& providers) override {
        calls.push_back("analytics");
        analytics = providers;
    }
    // Only the request is recorded; the callback is never invoked here.
    void InitNotifications(NotificationsOn) override { calls.push_back("notifications"); }
    void ShowGDPRDialog(engine::Node&) override { calls.push_back("consent"); }
    std::shared_ptr<pz::AdBase> CreateSelfAdItem() override {
        calls.push_back("own");
        return selfAdItem;
    }
    bool ShowQuitCampaign(engine::Node&, const std::shared_ptr<pz::SelfAdCampaign>& campaign) override {
        // A null campaign gets its own entry, so the log shows whether the manager passed a real
        // one.
        calls.push_back(campaign ? "quit campaign" : "quit campaign (none)");
        return showsCampaign;
    }
};

// A cross-promotion item with (or without) a quit campaign. The campaign belongs to the promotion
// module, so here it is only a handle that nothing reads.
struct CampaignItem : pz::AdSelfBase {
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    bool hasCampaign = true;
    std::shared_ptr<pz::SelfAdCampaign> GetInterstitialCampaign(bool) override {
        if (!hasCampaign) return nullptr;
        // The aliasing constructor shares ownership of the int but carries its address as a
        // campaign pointer. The result is non-null and stays valid as long as a copy lives, but
        // dereferencing it would be undefined behaviour.
        return {owner, reinterpret_cast<pz::SelfAdCampaign*>(owner.get())};
    }
};

// A source serving a fixed map, ready at once.
struct FixedSource : pz::RemoteConfigProvider {
    std::map<std::string, std::string> values;
    bool Ready() override { return true; }
    std::string GetValue(const std::string& key) override {
        const auto it = values.find(key);
        return it == values.end() ? "" : it->second;
    }
    pz::RemoteMode GetMode() override { return pz::RemoteMode::Engine; }
};

// Which kind of source each candidate is, in order.
std::vector<std::string> SourceKinds(const pz::AdConfig& config) {
    std::vector<std::string> kinds;
    // A config whose source list is not set yet counts as having no sources. The copy made by
    // value_or lives until the loop ends.
    for (const auto& source : config.availableRemotes.value_or(pz::AdConfig::Remotes{})) {
        // The first cast that matches names the source, so a class derived from one of these would
        // be listed under its base's name.
        if (dynamic_cast<pz::DefaultConfig*>(source.get()))
            kinds.push_back("DefaultConfig");
        else if (dynamic_cast<pz::EngineRemoteConfig*>(source.get()))
            kinds.push_back("EngineRemoteConfig");
        else if (dynamic_cast<pz::FirebaseRemoteConfig*>(source.get()))
            kinds.push_back("FirebaseRemoteConfig");
        else
            kinds.push_back("other");
    }
    return kinds;
}

// The real templates, and an ad layer to open the library's dialogs on.
struct PolicyWorld : ::testing::Test {
    // Start installs whichever recorder is held here, so a test that swaps it must do so before
    // the next Start for the manager to use the new one.
    std::shared_ptr<RecordingModules> modules = std::make_shared<RecordingModules>();
    std::unique_ptr<engine::App> app;
    engine::Node* canvas = nullptr;

    void Start(engine::AppOptions options = {}) {
        // Assigning the new app alone would construct it while the old one still existed;
        // resetting first keeps the two from overlapping.
        app.reset();
        app = std::make_unique<engine::App>(std::move(options));
        screens::ScreenComponents::Register();
        pz::AdLogicModules::Install(modules);
        // A raw pointer into the current app: it is replaced on each Start and must not be used
        // after app.reset().
        canvas = &app->CreateNode("CanvasAd");
        canvas->AddComponent<engine::Canvas>();
    }
    void SetUp() override { Start(); }
    // Looked up on each call, so no test keeps a manager reference across a Start.
    AdLogicManager& manager() { return *AdLogicManager::Instance(); }
    template <class T>
    std::vector<T*> Open() {
        std::vector<T*> found;
        canvas->GetComponentsInChildren<T>(found);
        // A closed dialog can still be in the tree while its node is marked for destruction; it
        // must not count as open.
        std::erase_if(found, [](T* dialog) { return dialog->node().isDestroying(); });
        return found;
    }
};

// An assets folder holding only the library's settings asset and the test device list.
struct StartupWorld : PolicyWorld {
    testing_support::TempDir assets;

    // Replaces the base's start: the app may be built only once the settings file exists, so each
    // test calls StartWith itself.
    void SetUp() override {}
    // Writes the files first, then builds the app on that folder. An empty string for
    // `testDevices` gives an empty file, while nullopt writes none; it does not delete a list left
    // by an earlier call in the same test.
    void StartWith(const std::string& settings, const std::optional<std::string>& testDevices) {
        std::filesystem::create_directories(assets / "PzSdk");
        std::filesystem::create_directories(assets / "StreamingAssets");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the app can read it.
        std::ofstream(assets / "PzSdk/Settings.json") << settings;
        if (testDevices) std::ofstream(assets / "StreamingAssets/test_devices.txt") << *testDevices;
        engine::AppOptions options;
        options.assetsDir = assets.path();
        Start(std::move(options));
    }
};

}  // namespace

TEST_F(StartupWorld, TheLibraryStartsInOrderAndFirebaseDecidesItsProviderAndSource) {
    // The expected lists are compared with their order: with Firebase available its analytics
    // provider goes between the other two, while its configuration source goes last.
    const struct {
        const char* name;
        const char* settings;
        std::vector<std::string> analytics;
        std::vector<std::string> sources;
    } cases[] = {
        {"firebase unavailable",
         R"({"remoteConfigMode":2})",
         {"GaAnalytics", "FacebookAnalytics"},
         {"DefaultConfig", "EngineRemoteConfig"}},
        {"firebase available",
         R"({"remoteConfigMode":3,"firebaseRemoteConfigUrl":"http://127.0.0.1:9/rc"})",
         {"GaAnalytics", "FirebaseAnalytics", "FacebookAnalytics"},
         {"DefaultConfig", "EngineRemoteConfig", "FirebaseRemoteConfig"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, made before StartWith because that is what installs it;
        // otherwise the calls of the first case would still be in the list.
        modules = std::make_shared<RecordingModules>();
        StartWith(c.settings, "");
        testing_support::LogLines log;
        manager().Init(canvas, AdLogicManager::NotificationsOn([] { return true; }));
        // No frame has been stepped yet, so these two calls were made within Init itself. The
        // consent dialog and the self-ad item are not asked for at this point.
        EXPECT_EQ(modules->calls, (std::vector<std::string>{"analytics", "notifications"}));
        EXPECT_EQ(modules->analytics, c.analytics);
        EXPECT_EQ(SourceKinds(*pz::AdConfig::Instance()), c.sources);
        // Three providers are expected only in the case with Firebase, so the size tells which
        // answer is right.
        EXPECT_EQ(manager().FirebaseReady, c.analytics.size() == 3);
        // The steps log in the order they run.
        std::vector<std::string> steps;
        // Goes through the log in order and keeps each line that ends with a known step; the
        // suffix match tolerates a prefix. A step that is missing, repeated or out of order makes
        // the comparison below fail.
        for (const auto& [level, text] : log.all())
            for (const char* step :
                 {"InitSetting...", "Init...Firebase CheckAndFixDependenciesAsync...",
                  "Init...InitAnalytics...", "Init...InitRemoteConfig...", "Init...NotificationManager..."})
                if (text.ends_with(step)) steps.push_back(step);
        EXPECT_EQ(steps, (std::vector<std::string>{"InitSetting...",
                                                   "Init...Firebase CheckAndFixDependenciesAsync...",
                                                   "Init...InitAnalytics...", "Init...InitRemoteConfig...",
                                                   "Init...NotificationManager..."}));
        // Checked in both directions: the error must appear when Firebase is not ready and must be
        // absent when it is.
        EXPECT_EQ(log.Has(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: "),
                  !manager().FirebaseReady);
        // Ends this app while `log` still exists and before the next case rewrites the settings
        // file.
        app.reset();
    }
}

TEST_F(StartupWorld, TheAdsStartAFrameLaterAndASecondInitDoesNothing) {
    StartWith("{}", "");
    manager().Init(canvas, 0.f, {}, /*skipNtf=*/true, true);
    EXPECT_EQ(modules->calls, (std::vector<std::string>{"analytics"})) << "reminders skipped";
    // Init has already asked for analytics, but the ad core is still untouched; it starts only in
    // the frames stepped next.
    EXPECT_FALSE(pz::AdSdk::Instance()->isInited);
    app->StepFrames(2, kFrame);
    auto* sdk = pz::AdSdk::Instance();
    ASSERT_TRUE(sdk->isInited);
    EXPECT_EQ(sdk->canvasGo.Get(), canvas);
    ASSERT_TRUE(sdk->createAdItemCallback);
    EXPECT_FALSE(sdk->createAdItemCallback("Admob")) << "names match exactly";
    ASSERT_TRUE(sdk->adBreakItemCallback);
    engine::Node& breakScreen = app->CreateNode("Break");
    // The hook is set after the core has started and must still be found, so the core's callback
    // has to read it from the manager when called, not keep an earlier copy.
    manager().adBreakItemCallback = [&breakScreen] { return &breakScreen; };
    EXPECT_EQ(sdk->adBreakItemCallback(), &breakScreen) << "the core asks the manager";

    // This call asks for reminders, unlike the first. The call list does not grow and initSkipNtf
    // stays true, so the arguments of the first Init remain in force.
    manager().Init(canvas, AdLogicManager::NotificationsOn([] { return true; }));
    app->StepFrames(2, kFrame);
    EXPECT_EQ(modules->calls, (std::vector<std::string>{"analytics"}));
    EXPECT_TRUE(manager().initSkipNtf);
}

TEST_F(StartupWorld, TheTestDeviceListSkipsBlankLinesAndAMissingFileOnlyLogs) {
    // Mixes both line endings: the carriage return must not become part of "dev-1", and the empty
    // line must not become an id.
    StartWith("{}", "dev-1\r\n\ndev-2\n");
    manager().Init(canvas);
    EXPECT_EQ(manager().testDevices, (std::vector<std::string>{"dev-1", "dev-2"}));
    app.reset();

    // Needed because StartWith with nullopt leaves an existing file in place, and the list from
    // the first part would be read again.
    std::filesystem::remove(assets / "StreamingAssets/test_devices.txt");
    StartWith("{}", std::nullopt);
    testing_support::LogLines log;
    manager().Init(canvas);
    EXPECT_TRUE(manager().testDevices.empty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "test_devices.txt"));
    EXPECT_TRUE(manager().inited) << "the start-up goes on";
    app.reset();

    // A list far larger than any device list is not read at all.
    StartWith("{}", std::string(AdLogicManager::kMaxTestDevicesBytes + 1, 'x'));
    manager().Init(canvas);
    // The text has no line break and would otherwise parse as one huge id, so an empty list shows
    // that the size limit took effect.
    EXPECT_TRUE(manager().testDevices.empty());
}

TEST(AdLogicManagerTestDevices, OneIdALine) {
    // Line ends are removed but blanks are kept, so " a " stays three characters long. A final
    // line break adds no empty id.
    const struct {
        const char* text;
        std::vector<std::string> ids;
    } cases[] = {
        {"", {}},           {"\n\n", {}}, {"a", {"a"}}, {"a\nb", {"a", "b"}}, {"a\r\nb\r\n", {"a", "b"}},
        {" a \n", {" a "}},
    };
    for (const auto& c : cases) EXPECT_EQ(AdLogicManager::ParseTestDevices(c.text), c.ids) << c.text;
}

TEST_F(PolicyWorld, TheFactoryKnowsTheProvidersByTheirExactNames) {
    auto own = std::make_shared<pz::AdBase>();
    modules->selfAdItem = own;
    // Compares pointers: the factory must hand on the module's own object, not a copy or a
    // wrapper.
    EXPECT_EQ(manager().OnCreateAdItem("own"), own);
    // Set before the factory runs, since each item is checked for the list as soon as it is
    // created.
    manager().testDevices = {"dev-1", "dev-2"};
    for (const char* name : {"admob", "admob2", "admob3", "admobm"}) {
        const auto item = manager().OnCreateAdItem(name);
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->ToString(), name);
        // All four names yield an AdAdmob, so what tells the items apart here is the name that
        // ToString returns.
        const auto* admob = dynamic_cast<const pz::AdAdmob*>(item.get());
        ASSERT_NE(admob, nullptr) << name;
        EXPECT_EQ(admob->testDeviceIds, manager().testDevices) << name << " gets the test devices first";
    }
    // Near misses in case, a trailing blank and an added digit, besides the empty and an unknown
    // name: all give null, with no trimming or prefix match.
    for (const char* name : {"Admob", "ADMOB", "admob ", "", "facebook", "own2"})
        EXPECT_FALSE(manager().OnCreateAdItem(name)) << name;
}

TEST_F(PolicyWorld, TheQuitWindowOpensOnceAndNotOverAnotherLibraryDialog) {
    // The ad layer is set directly, so the dialog tests can skip the whole start-up done by Init.
    manager().canvasGo = canvas->Weak();
    manager().ShowQuit();
    app->StepFrames(2, kFrame);
    ASSERT_EQ(Open<screens::PzQuitWindow>().size(), 1u);
    EXPECT_TRUE(manager().IsQuitDialogActive());
    manager().ShowQuit();
    app->StepFrames(2, kFrame);
    EXPECT_EQ(Open<screens::PzQuitWindow>().size(), 1u) << "not a second one";

    // Closed, it is gone; the next back key makes it again.
    Open<screens::PzQuitWindow>().front()->Cancel();
    app->StepFrames(2, kFrame);
    EXPECT_TRUE(Open<screens::PzQuitWindow>().empty());
    EXPECT_FALSE(manager().IsQuitDialogActive());
    manager().ShowQuit();
    app->StepFrames(2, kFrame);
    EXPECT_EQ(Open<screens::PzQuitWindow>().size(), 1u);

    // Any library dialog open over the ad layer keeps the quit window away; closing them clears the way.
    EXPECT_TRUE(manager().CloseSelfAdDialog());
    app->StepFrames(2, kFrame);
    EXPECT_FALSE(manager().CloseSelfAdDialog());
    // A dialog of another type blocks the quit window too, so the check can't look for
    // PzQuitWindow alone.
    auto* message = screens::PzFloatDialog::Create<screens::PzMessageDialog>(*canvas);
    ASSERT_NE(message, nullptr);
    message->Show(false);
    EXPECT_FALSE(manager().CanShowQuit());
    manager().ShowQuit();
    app->StepFrames(2, kFrame);
    EXPECT_TRUE(Open<screens::PzQuitWindow>().empty());
}

TEST_F(PolicyWorld, TheQuitShowsThePromotedAppOnlyWithACampaignTheCoreMayShow) {
    // The first three columns are the conditions and the last two the outcome. The module is asked
    // only if there is a campaign and self ads are on. If it then reports failure, as in the last
    // row, the plain window opens after all, so the player still gets a way to quit.
    const struct {
        const char* name;
        bool hasCampaign, showSelfAd, moduleShows;
        bool askedModule, plainWindow;
    } cases[] = {
        {"campaign shown", true, true, true, true, false},
        {"self ads off", true, false, true, false, true},
        {"no campaign", false, true, true, false, true},
        {"module could not show it", true, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        modules->showsCampaign = c.moduleShows;
        auto item = std::make_shared<CampaignItem>();
        item->hasCampaign = c.hasCampaign;
        // The core's fields are set by hand without starting it; the manager takes the campaign
        // from this item and the permission from the flag below.
        pz::AdSdk::Instance()->selfAdWrapper = item;
        pz::AdSdk::Instance()->showSelfAd = c.showSelfAd;
        manager().canvasGo = canvas->Weak();
        manager().ShowQuit();
        app->StepFrames(2, kFrame);
        EXPECT_EQ(modules->calls.size(), c.askedModule ? 1u : 0u);
        EXPECT_EQ(Open<screens::PzQuitWindow>().size(), c.plainWindow ? 1u : 0u);
        // Swapped after the checks so that the Start of the next case installs an empty recorder;
        // with the old one, calls.size() would add up over the cases.
        modules = std::make_shared<RecordingModules>();
    }
}

TEST_F(PolicyWorld, NoQuitWindowWhileAFullScreenAdIsUp) {
    manager().canvasGo = canvas->Weak();
    auto* sdk = pz::AdSdk::Instance();
    sdk->canShowResumeAd = false;  // an interstitial or a rewarded video is on screen
    manager().ShowQuit();
    app->StepFrames(2, kFrame);
    EXPECT_TRUE(Open<screens::PzQuitWindow>().empty());
    auto* open = pz::AdOpenManager::Instance();
    // Restored before the app-open flag is set, so that each flag is shown to block the window by
    // itself.
    sdk->canShowResumeAd = true;
    open->isShowingAd = true;  // an app-open ad
    manager().ShowQuit();
    app->StepFrames(2, kFrame);
    EXPECT_TRUE(Open<screens::PzQuitWindow>().empty());
    // With both flags clear the same call succeeds, which proves that the flags caused the
    // refusals above and not the setup.
    open->isShowingAd = false;
    manager().ShowQuit();
    app->StepFrames(2, kFrame);
    EXPECT_EQ(Open<screens::PzQuitWindow>().size(), 1u);
}

TEST_F(PolicyWorld, WithoutAnAdLayerTheQuitShowsNothing) {
    // CanShowQuit does not take a missing ad layer into account; ShowQuit has to cope with that
    // itself and does nothing.
    EXPECT_TRUE(manager().CanShowQuit());
    manager().ShowQuit();
    app->StepFrames(2, kFrame);
    EXPECT_TRUE(Open<screens::PzQuitWindow>().empty());
}

TEST_F(PolicyWorld, TheAdBreakScreenIsTheHooksOrOneHiddenChildOfTheAdLayer) {
    EXPECT_EQ(manager().GetAdBreakItem(), nullptr) << "no ad layer yet";
    manager().canvasGo = canvas->Weak();
    // The first request builds the screen under the ad layer and leaves it inactive; later
    // requests return the same node.
    engine::Node* made = manager().GetAdBreakItem();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "PzAdBreak");
    EXPECT_EQ(made->parent(), canvas);
    EXPECT_FALSE(made->activeSelf());
    EXPECT_EQ(manager().GetAdBreakItem(), made) << "made once";

    engine::Node& own = app->CreateNode("OwnBreak");
    // The hook takes precedence even though the built-in screen already exists.
    manager().adBreakItemCallback = [&own] { return &own; };
    EXPECT_EQ(manager().GetAdBreakItem(), &own);
}

namespace {

// The upgrade dialog's opener writes the link it gets to a file.
struct UpgradeWorld : PolicyWorld {
    testing_support::TempDir dir;
    std::shared_ptr<FixedSource> source = std::make_shared<FixedSource>();

    // Sets up the whole path of the link: a script that takes the place of the system's opener,
    // the app_opts text, and the ad layer for the dialog. It has to be called after each Start,
    // because the opener belongs to the app's services.
    void Configure(const std::string& appOpts) {
        const auto opener = dir / "opener.sh";
        // The link is passed to printf as an argument of '%s', so percent signs in it are written
        // as they are and not read as format codes.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > " << (dir / "opened.txt").string()
                              << "\n";
        // The script is run as a program, so it needs the execute permission, which a newly
        // written file normally lacks.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        app->Service<engine::PlatformServices>().SetOpener(opener.string());
        source->values["app_opts"] = appOpts;
        pz::AdConfig::Instance()->Init({source});
        // The values are parsed in a later frame; without this step ready() would still be false
        // and the dialog would have no options to read.
        app->StepFrames(2, kFrame);
        ASSERT_TRUE(pz::AdConfig::Instance()->ready());
        manager().canvasGo = canvas->Weak();
    }
    // Waits for the script, which runs in its own process. It tries up to 300 times, 10 ms apart,
    // so about 3 seconds at most, and returns an empty string if nothing was written. The file is
    // reopened on each try because it may not exist yet.
    std::string Opened() const {
        std::string line;
        for (int i = 0; i < 300 && line.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(dir / "opened.txt");
            std::getline(in, line);
        }
        return line;
    }
};

}  // namespace

TEST_F(UpgradeWorld, ForceRedirectTwoAndThreeAskAndOthersShowNothing) {
    // Value 2 offers a choice of two buttons, while 3 leaves just "Confirm". The values on either
    // side, 1 and 4, and a negative one open no dialog.
    const struct {
        int forceRedirect;
        std::size_t buttons;  // 0: no dialog
    } cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {4, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forceRedirect);
        Start();
        Configure("force_redirect=" + std::to_string(c.forceRedirect) +
                  ";redirect_url=https://example.com/app");
        manager().ShowUpgradeDialog();
        app->StepFrames(2, kFrame);
        const auto open = Open<screens::PzMessageDialog>();
        ASSERT_EQ(open.size(), c.buttons ? 1u : 0u);
        // Without a dialog the list is empty, and front() below would be undefined.
        if (!c.buttons) continue;
        ASSERT_EQ(open.front()->buttons().size(), c.buttons);
        EXPECT_EQ(open.front()->buttons().front().text, "Confirm");
        const auto* title = open.front()->node().FindDeep("Title")->GetComponent<engine::Text>();
        EXPECT_EQ(title->text(), "Upgrade");
    }
}

TEST_F(UpgradeWorld, ConfirmOpensTheUnescapedLinkAndCancelOnlyCloses) {
    // The link has an '=' of its own, written as %3D so that it can't be confused with the one
    // between key and value. Decoding has to wait until the options have been split.
    Configure("force_redirect=2;redirect_url=https%3A%2F%2Fexample.com%2Fapp%3Fid%3Dcom.studio.x");
    manager().ShowUpgradeDialog();
    app->StepFrames(2, kFrame);
    ASSERT_EQ(Open<screens::PzMessageDialog>().size(), 1u);
    // Button 1 is Cancel and button 0 is Confirm, the order in which the dialog lists them.
    Open<screens::PzMessageDialog>().front()->Press(1);
    app->StepFrames(2, kFrame);
    EXPECT_TRUE(Open<screens::PzMessageDialog>().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "opened.txt"));

    // Cancelling is not remembered: the dialog can be opened again in the same session.
    manager().ShowUpgradeDialog();
    app->StepFrames(2, kFrame);
    ASSERT_EQ(Open<screens::PzMessageDialog>().size(), 1u);
    Open<screens::PzMessageDialog>().front()->Press(0);
    app->StepFrames(2, kFrame);
    EXPECT_TRUE(Open<screens::PzMessageDialog>().empty());
    EXPECT_EQ(Opened(), "https://example.com/app?id=com.studio.x");
}

TEST_F(PolicyWorld, TheConsentDialogGoesToItsModuleOnTheAdLayer) {
    manager().ShowGDPRDialog(nullptr);
    EXPECT_TRUE(modules->calls.empty()) << "no ad layer";
    manager().canvasGo = canvas->Weak();
    manager().ShowGDPRDialog(nullptr);
    // Exactly one entry: the call made without an ad layer was dropped, not kept for later.
    EXPECT_EQ(modules->calls, (std::vector<std::string>{"consent"}));
}
