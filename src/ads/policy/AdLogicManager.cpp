/*
 * Starts the ad library in a fixed order, then serves the game's and the ad core's requests for
 * dialogs and ad items. Init loads the settings and test device ids, lets the Firebase check
 * decide which analytics and configuration sources join, and leaves the ads to a coroutine. The ad
 * layer is held weakly, so methods that need it resolve it when called and must cope with null.
 * The quit, upgrade and consent dialogs open over that layer.
 */
#include "ads/policy/AdLogicManager.h"

#include "ads/admob/AdAdmob.h"
#include "ads/admob/AdAdmob2.h"
#include "ads/admob/AdAdmob3.h"
#include "ads/admob/AdAdmobM.h"
#include "ads/admob/AdOpenManager.h"
#include "ads/config/AdConfig.h"
#include "ads/config/DefaultConfig.h"
#include "ads/config/EngineRemoteConfig.h"
#include "ads/config/FirebaseDependencies.h"
#include "ads/config/FirebaseRemoteConfig.h"
#include "ads/config/HttpRemoteConfigService.h"
#include "ads/core/AdSdk.h"
#include "ads/core/AdUtils.h"
#include "analytics/AnalyticsManager.h"
#include "engine/App.h"
#include "engine/Node.h"
#include "engine/platform/PlatformServices.h"
#include "engine/resources/Resources.h"
#include "platform/core/PzLog.h"
#include "screens/dialogs/PzAdBreak.h"
#include "screens/dialogs/PzFloatDialog.h"
#include "screens/dialogs/PzMessageDialog.h"
#include "screens/dialogs/PzQuitWindow.h"

namespace pz {
namespace {

constexpr const char* kAdBreakName = "PzAdBreak";
constexpr const char* kQuitWindowName = "PzQuitWindow";
constexpr const char* kQuitCampaignName = "PzAdQuit";

template <class Item>
std::shared_ptr<AdBase> AdmobItem(const std::vector<std::string>& testDevices) {
    auto item = std::make_shared<Item>();
    item->AddTestDevices(testDevices);
    return item;
}

// The library's dialogs open now over `canvas`, in tree order.
std::vector<screens::PzFloatDialog*> OpenLibraryDialogs(engine::Node& canvas) {
    std::vector<screens::PzFloatDialog*> found;
    canvas.GetComponentsInChildren<screens::PzFloatDialog>(found);
    // A dialog being destroyed can still be in the tree, and an inactive one is not on screen;
    // counting either would block the quit window.
    std::erase_if(found, [](screens::PzFloatDialog* dialog) {
        return dialog->node().isDestroying() || !dialog->node().activeInHierarchy();
    });
    return found;
}

}  // namespace

// ---- start-up

void AdLogicManager::Init(engine::Node* canvas, float delayInitAds, NotificationsOn ntfSettingCallback,
                          bool skipNtf, bool autoShowBanner) {
    // A second call leaves here, before it could append the test devices again or start another ad
    // coroutine.
    if (inited) return;
    // Comes first because the Firebase check and the remote configuration read settings, and ad
    // items made later receive testDevices.
    InitSetting();
    PzLog::Info("Init...");
    canvasGo = canvas ? canvas->Weak() : engine::WeakRef<engine::Node>{};
    notificationSettingCallback = std::move(ntfSettingCallback);
    initSkipNtf = skipNtf;
    inited = true;
    // The package query needs no platform object here: the desktop's platform services are the app's.
    PzLog::Info("Init...Firebase CheckAndFixDependenciesAsync...");
    OnFirebaseChecked(FirebaseDependencies::Check(settings) == DependencyStatus::Available);
    StartRoutine(InitAdsRoutine(delayInitAds, autoShowBanner));
}

void AdLogicManager::InitSetting() {
    LoadTestDevices();
    PzLog::Info("InitSetting...");
    settings = PzSdkSettings::Load();
    // Logs the values, sets the configuration mode and the logger's levels.
    if (settings) settings->Apply();
}

void AdLogicManager::LoadTestDevices() {
    const auto path = app().Service<engine::Resources>().StreamingAssetsPath() / kTestDevicesFile;
    // The reader logs why (missing, unreadable, too large); the library's own error line follows.
    const auto text = engine::Resources::ReadFile(path, kMaxTestDevicesBytes);
    // An unreadable list does not stop the start-up; the admob items are then given whatever
    // testDevices already holds.
    if (!text) {
        PzLog::Error(std::string("test devices: cannot read ") + kTestDevicesFile);
        return;
    }
    for (auto& id : ParseTestDevices(*text)) testDevices.push_back(std::move(id));
}

// Cuts the text at each '\n' and drops one trailing '\r', so files with Windows line ends work
// too. For "a\r\n\nb" the pieces are "a\r", "" and "b", which gives the ids a and b. The last line
// needs no newline: end falls back to the text's size, and start then moves past it and ends the
// loop.
std::vector<std::string> AdLogicManager::ParseTestDevices(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string id = text.substr(start, end - start);
        if (!id.empty() && id.back() == '\r') id.pop_back();
        if (!id.empty()) ids.push_back(std::move(id));
        start = end + 1;
    }
    return ids;
}

// The rest of the start-up waits for the Firebase check, which answers on the main thread.
void AdLogicManager::OnFirebaseChecked(bool available) {
    // Stored before the calls below, since InitAnalytics and InitRemoteConfig read it. A failed
    // check leaves out their Firebase parts but does not stop the start-up.
    FirebaseReady = available;
    if (!available) PzLog::Error("Could not resolve all Firebase dependencies: UnavailableOther");
    PzLog::Info(std::string("Init...Firebase IsFirebaseRady: ") + (FirebaseReady ? "True" : "False"));
    InitAnalytics();
    InitRemoteConfig();
    InitNotification();
}

void AdLogicManager::InitAnalytics() {
    PzLog::Info("Init...InitAnalytics...");
    // The names must match those compared in AdLogicModules::InitAnalytics, where an unknown one
    // is logged and skipped. Their order is the starting order.
    std::vector<std::string> providers{"GaAnalytics"};
    if (FirebaseReady) providers.push_back("FirebaseAnalytics");
    providers.push_back("FacebookAnalytics");
    for (const auto& name : providers) PzLog::Info("Init...InitAnalytics... " + name);
    AdLogicModules::Current().InitAnalytics(providers);
}

void AdLogicManager::InitRemoteConfig() {
    PzLog::Info("Init...InitRemoteConfig...");
    // These two sources are listed whatever the check said. Firebase joins last and needs loaded
    // settings as well, because its address comes from them.
    AdConfig::Remotes remotes{
        std::make_shared<DefaultConfig>(),
        std::make_shared<EngineRemoteConfig>(settings ? settings->remoteSettingsUrl : "")};
    if (FirebaseReady && settings)
        remotes.push_back(std::make_shared<FirebaseRemoteConfig>(
            std::make_shared<HttpRemoteConfigService>(app(), settings->firebaseRemoteConfigUrl), true));
    if (AdConfig* config = AdConfig::Instance()) config->Init(std::move(remotes));
}

void AdLogicManager::InitNotification() {
    if (initSkipNtf) return;
    PzLog::Info("Init...NotificationManager...");
    AdLogicModules::Current().InitNotifications(notificationSettingCallback);
}

// A coroutine, so Init returns before the ads start. A delay of 2.5 waits that many seconds; zero
// or a negative value waits one frame.
engine::Routine AdLogicManager::InitAdsRoutine(float delayInitAds, bool autoShowBanner) {
    if (delayInitAds > 0)
        co_await engine::Wait(delayInitAds);
    else
        co_await engine::NextFrame();
    if (auto* open = AdOpenManager::Instance()) {
        // Set before Init, so an event sent during it already reaches analytics. The manager is
        // looked up again at each event.
        open->analyticsEvent = [](const std::string& eventName) {
            if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->OnEvent(eventName);
        };
        open->Init();
    }
    AdSdk* sdk = AdSdk::Instance();
    if (!sdk) co_return;
    // The layer is resolved after the wait, so one destroyed meanwhile arrives as null. The
    // factory holds this manager weakly and answers no item once it is gone.
    sdk->Init(
        canvasGo.Get(),
        [self = Weak<AdLogicManager>()](const std::string& provider) -> std::shared_ptr<AdBase> {
            AdLogicManager* manager = self.Get();
            return manager ? manager->OnCreateAdItem(provider) : nullptr;
        },
        autoShowBanner);
    sdk->SetAdBreakItemCallback([self = Weak<AdLogicManager>()]() -> engine::Node* {
        AdLogicManager* manager = self.Get();
        return manager ? manager->GetAdBreakItem() : nullptr;
    });
}

// ---- the core's hooks

engine::Node* AdLogicManager::GetAdBreakItem() {
    // A set hook has the last word: even when it answers null, the ad layer is not searched.
    if (adBreakItemCallback) return adBreakItemCallback();
    engine::Node* canvas = canvasGo.Get();
    if (!canvas) return nullptr;
    if (engine::Node* found = canvas->Find(kAdBreakName)) return found;
    auto* made = screens::PzFloatDialog::Create<screens::PzAdBreak>(*canvas);
    if (!made) return nullptr;
    // A new screen starts hidden, while one found by name is returned in whatever state it is in.
    made->node().SetActive(false);
    return &made->node();
}

// The admob items get the test devices before they are handed out. Null is a normal answer, for an
// unknown name or when the modules have no "own" item, so callers must check.
std::shared_ptr<AdBase> AdLogicManager::OnCreateAdItem(const std::string& provider) {
    if (provider == "own") return AdLogicModules::Current().CreateSelfAdItem();
    if (provider == "admob") return AdmobItem<AdAdmob>(testDevices);
    if (provider == "admob2") return AdmobItem<AdAdmob2>(testDevices);
    if (provider == "admob3") return AdmobItem<AdAdmob3>(testDevices);
    if (provider == "admobm") return AdmobItem<AdAdmobM>(testDevices);
    return nullptr;
}

// ---- quit

bool AdLogicManager::CanShowQuit() const {
    // A missing layer counts as nothing open; ShowQuit tests for the layer separately and opens
    // nothing without it.
    engine::Node* canvas = canvasGo.Get();
    return !canvas || OpenLibraryDialogs(*canvas).empty();
}

bool AdLogicManager::IsQuitDialogActive() const {
    engine::Node* canvas = canvasGo.Get();
    if (!canvas) return false;
    // The modules open the campaign dialog and hand back no pointer, so it is recognised by its
    // node name. The plain window is tracked through uiQuit.
    if (engine::Node* campaign = canvas->Find(kQuitCampaignName); campaign && campaign->activeInHierarchy())
        return true;
    const screens::PzQuitWindow* window = uiQuit.Get();
    return window && !window->node().isDestroying() && window->IsShow();
}

bool AdLogicManager::IsFullScreenAdShowing() const {
    // Found, not made: asking must not start the ad core.
    const auto* sdk = app().FindObjectOfType<AdSdk>(true);
    const auto* open = app().FindObjectOfType<AdOpenManager>(true);
    // The core holds the resume ad back exactly while its interstitial or rewarded ad is up.
    return (sdk && !sdk->canShowResumeAd) || (open && open->isShowingAd);
}

void AdLogicManager::ShowQuit() {
    engine::Node* canvas = canvasGo.Get();
    if (!CanShowQuit() || !canvas || IsQuitDialogActive()) return;
    // On a phone the ad's own screen takes the back key; here the ad covers the game the same way.
    if (IsFullScreenAdShowing()) {
        PzLog::Info("ShowQuit: a full-screen ad is on screen");
        return;
    }
    AdSdk* sdk = AdSdk::Instance();
    if (sdk) {
        auto campaign = sdk->GetQuitSelfAdCampaign();
        // The plain window is skipped only if the modules report that they showed the campaign.
        // The default modules answer false, so the player still gets a quit window.
        if (campaign && sdk->IsShowSelfAd() && AdLogicModules::Current().ShowQuitCampaign(*canvas, campaign))
            return;
    }
    ShowQuitWindow(*canvas);
}

// The window is a template of the game; a closed one is gone, so the next quit makes it again.
void AdLogicManager::ShowQuitWindow(engine::Node& canvas) {
    screens::PzQuitWindow* window = uiQuit.Get();
    // Tries the remembered window, then a child with the right name, then a new one from the
    // template. A window marked for destruction can still be found, so both lookups reject it;
    // otherwise the quit dialog would vanish with it.
    if (!window || window->node().isDestroying()) {
        engine::Node* child = canvas.Find(kQuitWindowName);
        window = child && !child->isDestroying() ? child->GetComponent<screens::PzQuitWindow>() : nullptr;
        if (!window) window = screens::PzFloatDialog::Create<screens::PzQuitWindow>(canvas);
        uiQuit = window ? window->Weak<screens::PzQuitWindow>() : engine::WeakRef<screens::PzQuitWindow>{};
    }
    if (window) window->Show(false);
}

bool AdLogicManager::CloseSelfAdDialog() {
    engine::Node* canvas = canvasGo.Get();
    if (!canvas) return false;
    // Collected before the first Close, so closing cannot disturb the search and the list still
    // tells afterwards whether something was open.
    const auto open = OpenLibraryDialogs(*canvas);
    for (screens::PzFloatDialog* dialog : open) dialog->Close(false);
    return !open.empty();
}

// ---- upgrade and consent

void AdLogicManager::ShowUpgradeDialog(engine::Node* canvas) {
    if (!canvas) canvas = canvasGo.Get();
    AdConfig* config = AdConfig::Instance();
    if (!canvas || !config) return;
    const auto opts = config->GetOpts("app_opts");
    const int forceRedirect = AdConfig::GetOptAsInt(opts, "force_redirect", 0);
    const std::string url = AdConfig::GetOptAsString(opts, "redirect_url", "");
    // A missing option reads as 0 and, like 1 or 4, opens nothing. Testing before Create keeps an
    // empty dialog out of the tree.
    if (forceRedirect != 2 && forceRedirect != 3) return;
    auto* dialog = screens::PzFloatDialog::Create<screens::PzMessageDialog>(*canvas);
    if (!dialog) return;
    std::vector<screens::MsgBtnData> buttons;
    screens::MsgBtnData confirm;
    confirm.id = 0;
    confirm.text = "Confirm";
    // Runs when the button is pressed, after this method has returned, so it keeps its own copy of
    // the address and a weak manager.
    confirm.callback = [self = Weak<AdLogicManager>(), url] {
        if (AdLogicManager* manager = self.Get()) manager->OpenRedirect(url);
    };
    buttons.push_back(std::move(confirm));
    // With 2 the buttons are Confirm and Cancel; with 3 the list ends at Confirm. Cancel has no
    // callback, so it opens no address.
    if (forceRedirect == 2) {
        screens::MsgBtnData cancel;
        cancel.id = 1;
        cancel.text = "Cancel";
        buttons.push_back(std::move(cancel));
    }
    dialog->SetMessage("Upgrade", "There is a New Version Available. \n Get new Version now!",
                       std::move(buttons));
    dialog->Show(false);
}

void AdLogicManager::OpenRedirect(const std::string& url) {
    // The platform refuses anything but web and store links.
    app().Service<engine::PlatformServices>().OpenURL(AdUtils::UnEscapeURL(url));
}

void AdLogicManager::ShowGDPRDialog(engine::Node* canvas) {
    // Null stands for the layer given to Init; without either, the modules are not called.
    if (!canvas) canvas = canvasGo.Get();
    if (canvas) AdLogicModules::Current().ShowGDPRDialog(*canvas);
}

}  // namespace pz
