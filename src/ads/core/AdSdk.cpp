/*
 * Runs the ads from start to show: it waits for the configuration, builds the items named there,
 * has them load, and picks one by priority when the game asks for an ad. Items report through the
 * event queue; Update drains it on the main thread, where FireEvent turns each event into a
 * broadcast, an answer to a held callback or a banner refresh. adList holds the items in creation
 * order, and the weighted picks refer to it by index. Init has to come before a show can find an
 * item. The flag canShowResumeAd links the two ends: a full-screen show clears it, the end of the
 * ad sets it again, and OnResume reads it.
 */
#include "ads/core/AdSdk.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "ads/config/AdConfig.h"
#include "ads/core/AdUtils.h"
#include "engine/App.h"
#include "engine/platform/PlatformServices.h"
#include "platform/core/Messenger.h"
#include "platform/core/MessengerMessages.h"
#include "platform/core/PzLog.h"

#ifndef SOLITAIRE_APP_VERSION
#define SOLITAIRE_APP_VERSION ""
#endif

namespace pz {
namespace {

using AdEvent = AdBase::AdEvent;

// Runs game code (a callback, a hook, a listener) so that a throw costs one log line, not the pump.
template <class F>
void RunSafely(std::string_view what, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        PzLog::Error(fmt::format("{} threw: {}", what, AdUtils::Printable(e.what())), AdSdk::TAG);
    } catch (...) {
        PzLog::Error(fmt::format("{} threw", what), AdSdk::TAG);
    }
}

// A hook's answer, or `fallback` without a hook (or when it throws).
bool Ask(const std::function<bool()>& hook, bool fallback, std::string_view what) {
    if (!hook) return fallback;
    bool answer = fallback;
    RunSafely(what, [&] { answer = hook(); });
    return answer;
}

// Runs a held callback once: it is dropped before it runs, so a callback that throws, or that asks
// for the next ad, never runs twice.
template <class... A>
void RunOnce(Callback<A...>& held, std::string_view what, A... args) {
    // A callback that asks for the next ad stores a new one in `held`; because the slot is emptied
    // before the call, that new one stays.
    Callback<A...> callback = std::exchange(held, nullptr);
    if (callback) RunSafely(what, [&] { callback(args...); });
}

const char* Bool(bool value) {
    return value ? "True" : "False";
}

// None while the app tears itself down; every reader then answers "no ad".
const AdConfig* Config() {
    return AdConfig::Instance();
}

}  // namespace

void AdSdk::Awake() {
    // An event from a service thread wakes a window that sleeps while nothing moves; the next frame
    // then pumps it.
    adEventsQueue->SetWakeUp([queue = &app().mainThread()] { queue->Post([] {}); });
}

void AdSdk::OnDestroy() {
    // SetWakeUp takes the queue's lock, and Push calls the wake-up under the same lock, so none is
    // still running once this returns and later pushes no longer reach the app's main-thread
    // queue.
    adEventsQueue->SetWakeUp(nullptr);
}

std::string AdSdk::AppVersion() {
    return SOLITAIRE_APP_VERSION;
}

engine::DateTime AdSdk::Now() const {
    return app().localTime().Now();
}

double AdSdk::SecondsSince(const engine::DateTime& then) const {
    // The unit is seconds: the interstitial cooldown compares it as it is, OnResume divides it by
    // 60.
    return double(Now().SecondsSinceEpoch() - then.SecondsSinceEpoch());
}

// ---- start

void AdSdk::Init(engine::Node* canvas, CreateAdItemCallback createAdItem, bool autoShowBanner) {
    // These three are taken over on a repeated call too, so later items and the ad break screen
    // use the new canvas. The canvas is held weakly and reads as null once its node is gone.
    createAdItemCallback = std::move(createAdItem);
    canvasGo = canvas ? canvas->Weak() : engine::WeakRef<engine::Node>{};
    isAutoShowBanner = autoShowBanner;
    // The startup routine runs once; a later Init only moves the existing items to the new canvas.
    if (isInited) {
        PzLog::Info("AdSdk Already init ads!", TAG);
        for (const auto& [name, item] : adList) item->ChangeParent(canvas);
        return;
    }
    isInited = true;
    // Gives OnResume a time to measure from if the app was paused before the items were ready,
    // since OnPause records nothing until then.
    pauseDT = Now();
    StartRoutine(StartupRoutine());
}

engine::Routine AdSdk::StartupRoutine() {
    // Looks the instance up afresh on each poll, as it can appear or go away between two waits.
    const auto ready = [] { return AdConfig::Instance() && AdConfig::Instance()->ready(); };
    int waits = 0;
    while (!ready()) {
        co_await engine::Wait(kConfigPollSeconds);
        // Equality makes the error go out once. The loop keeps polling after it, so a
        // configuration that arrives late still starts the ads.
        if (++waits == kConfigWaitsBeforeError && !ready())
            BroadcastError(AdSdkError::fetch_remoteconfig_error);
    }
    PzLog::Info("Init...AdSdk...", TAG);
    // Comes before the skip_version check, so the redirect applies to a skipped version as well.
    Redirect();
    const AdConfig* config = Config();
    if (!config) co_return;
    // For a skipped version no items are made: adList stays empty and isAdInited stays false, so
    // picks find nothing and OnPause returns at once.
    if (config->skip_version == AppVersion()) {
        PzLog::Info("Init...AdSdk skip_version: " + AdUtils::Printable(config->skip_version), TAG);
        co_return;
    }
    if (config->IsMediationOpen())
        CreateItemsMediation();
    else
        CreateItemsWaterfall();
}

// Opens the configured link when force_redirect is exactly 1 and the package named by the link's
// id parameter is not installed. Startup carries on in either case.
void AdSdk::Redirect() {
    const AdConfig* config = Config();
    if (!config || config->force_redirect != 1 || config->redirect_url.empty()) return;
    auto& platform = app().Service<engine::PlatformServices>();
    // The parameter is read from the url as configured; the unescaped form is made only for
    // opening and logging.
    const std::string package = AdUtils::GetUrlParameter(config->redirect_url, "id");
    if (platform.IsPackageInstalled(package)) return;
    const std::string url = AdUtils::UnEscapeURL(config->redirect_url);
    PzLog::Info("Init...AdSdk force redirect: " + AdUtils::Printable(url), TAG);
    // The opener takes http, https and store links only, and never through a shell.
    platform.OpenURL(url);
}

// Null when the factory returns null or throws. Both callers skip such a provider and go on with
// the next one.
AdSdk::AdItem AdSdk::CreateItem(const std::string& name) {
    AdItem item;
    RunSafely("createAdItemCallback", [&] { item = createAdItemCallback(name); });
    if (!item) PzLog::Warning("Init...AdSdk no ad item for provider: " + AdUtils::Printable(name), TAG);
    return item;
}

// Keeps one entry per name: a name that comes again keeps its first place in the list but gets the
// newer item. If the replaced item was the current banner, currentBanner is cleared, so it does
// not go on pointing to an item outside the list.
void AdSdk::AddToAdList(const std::string& name, AdItem item) {
    for (auto& [existing, held] : adList)
        if (existing == name) {
            if (currentBanner == held) currentBanner = nullptr;
            held = std::move(item);
            return;
        }
    adList.emplace_back(name, std::move(item));
}

namespace {

// The callback every item reports through: it only queues, so it is safe on any thread and after
// the core has gone (the queue outlives it; nothing runs it then).
AdBase::EventCallback QueueingCallback(std::shared_ptr<AdEventQueue> queue, AdSdk* sdk) {
    return [queue = std::move(queue), sdk](AdBase* item, AdEvent event) {
        // A weak reference lets a queued event outlive its item without keeping it alive; lock()
        // then gives null and FireEvent drops the event. weak_from_this works only for items owned
        // by a shared_ptr.
        std::weak_ptr<AdBase> weak;
        if (item) weak = item->weak_from_this();
        queue->Push([sdk, weak = std::move(weak), event] { sdk->FireEvent(weak.lock(), event); });
    };
}

}  // namespace

// Without mediation there is no readiness to wait for: each item is initialised as soon as it is
// made, and the load pass follows directly at the end.
void AdSdk::CreateItemsWaterfall() {
    if (!createAdItemCallback) {
        PzLog::Error("Init...AdSdk Error! createAdItem is null", TAG);
        return;
    }
    const AdConfig* config = Config();
    if (!config) return;
    for (const std::string& name : config->providers) {
        AdItem item = CreateItem(name);
        if (!item) continue;
        // This item also serves the cross-promotion calls. The cast gives null when it is no
        // AdSelfBase, so those calls check selfAdWrapper before using it.
        if (name == "own") {
            ParseRecommendOpts();
            showSelfAd = true;
            selfAdWrapper = std::dynamic_pointer_cast<AdSelfBase>(item);
        }
        // A mediation item is dropped here before Init, so it gets no callback and no place in
        // adList.
        if (item->IsMediationClass()) continue;
        // Set ahead of Init, because Init ends in OnInit and a subclass may read the position
        // there.
        item->SetBannerPosition(BANNER_POSITION);
        item->Init(canvasGo.Get(), QueueingCallback(adEventsQueue, this));
        AddToAdList(name, std::move(item));
    }
    // Set before the broadcast, so a listener already finds the list complete and pauses are
    // passed on to the items.
    isAdInited = true;
    Messenger::Broadcast<>(MESSAGE_ADSDK_ADITEMS_READY);
    PzLog::Info(fmt::format("Init...AdSdk ad items: {}", adList.size()), TAG);
    StartReqAds();
}

// Sorts the items first and initialises them in two passes afterwards. No load is requested here:
// StartReqAds runs when FireEvent gets mediation_inited from a mediation item.
void AdSdk::CreateItemsMediation() {
    if (!createAdItemCallback) {
        PzLog::Error("Init...AdSdk Error! createAdItem is null", TAG);
        return;
    }
    std::vector<AdItem> plain;
    std::vector<AdItem> mediation;
    const AdConfig* config = Config();
    if (!config) return;
    for (const std::string& name : config->mediation_providers) {
        AdItem item = CreateItem(name);
        if (!item) continue;
        if (name == "own") {
            ParseRecommendOpts();
            showSelfAd = true;
            selfAdWrapper = std::dynamic_pointer_cast<AdSelfBase>(item);
        }
        item->SetBannerPosition(BANNER_POSITION);
        (item->IsMediationClass() ? mediation : plain).push_back(item);
        // All items are in adList before the first Init, unlike in the waterfall. The move has to
        // stay after the line above, which takes its own shared_ptr copy.
        AddToAdList(name, std::move(item));
    }
    // Plain items first: the mediation item's readiness starts the load pass, which they must hear.
    for (const AdItem& item : plain) item->Init(canvasGo.Get(), QueueingCallback(adEventsQueue, this));
    for (const AdItem& item : mediation) item->Init(canvasGo.Get(), QueueingCallback(adEventsQueue, this));
    isAdInited = true;
    Messenger::Broadcast<>(MESSAGE_ADSDK_ADITEMS_READY);
    PzLog::Info(fmt::format("Init...AdSdk mediation ad items: {}", adList.size()), TAG);
}

// Fills recommendAds only when the option exe is above 0 and ids is not empty. The ids are
// appended in the order given, and GetRecommendCampaign tries them in that order.
void AdSdk::ParseRecommendOpts() {
    const AdConfig* config = Config();
    if (!config) return;
    const OptionDict opts = config->GetOpts("recommend_ads");
    const std::string ids = AdConfig::GetOptAsString(opts, "ids", "");
    if (AdConfig::GetOptAsInt(opts, "exe", 0) <= 0 || ids.empty()) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = ids.find('/', start);
        // With "a1/b2" the first pass has start 0 and end 2 and takes "a1"; the second starts at
        // 3, finds no slash and takes the rest, "b2". Two slashes in a row give an empty id
        // between them.
        recommendAds.push_back(ids.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void AdSdk::StartReqAds() {
    const auto items = adList;  // a request may report at once; the list stays as it is meanwhile
    for (const auto& [name, item] : items) {
        // Mute is passed on ahead of the requests, so an item knows of it before it starts to
        // load.
        if (IsMuteAd()) item->SetMute();
        item->RequestBanner();
        item->RequestInterstitial();
        item->RequestVideo();
        item->RequestRVInti();
    }
    // From here on a show that finds no item is broadcast as a no-fill error; before the first
    // load pass it stays silent.
    isRequestAd = true;
}

AdSdk::AdItem AdSdk::GetAdItem(const std::string& name) const {
    for (const auto& [existing, item] : adList)
        if (existing == name) return item;
    return nullptr;
}

// ---- events

void AdSdk::OnAdEvent(AdBase* item, AdBase::AdEvent event) {
    // Takes the same way as an item's own report, so listeners hear of it at the next pump and not
    // inside this call.
    QueueingCallback(adEventsQueue, this)(item, event);
}

void AdSdk::Update() {
    PumpAdEvents();
}

void AdSdk::PumpAdEvents() {
    if (adEventsQueue->empty()) return;
    // The batch has left the queue before the first action runs, so events pushed meanwhile wait
    // for the next pump. Each action is guarded on its own: one that throws does not cost the
    // others.
    for (auto& action : adEventsQueue->TakeAll()) RunSafely("FireEvent", action);
}

// Listeners get a raw pointer that the caller's shared_ptr keeps valid for the length of the
// broadcast only.
void AdSdk::BroadcastEvent(AdBase* item, AdBase::AdEvent event) {
    RunSafely(MESSAGE_ADSDK_EVENT,
              [&] { Messenger::Broadcast<AdBase*, AdBase::AdEvent>(MESSAGE_ADSDK_EVENT, item, event); });
}

void AdSdk::BroadcastError(AdSdkError error) {
    PzLog::Warning(fmt::format("AdSdk error: {}", int(error)), TAG);
    RunSafely(MESSAGE_ADSDK_ERROR_EVENT,
              [&] { Messenger::Broadcast<AdSdkError>(MESSAGE_ADSDK_ERROR_EVENT, error); });
}

void AdSdk::FireEvent(const AdItem& item, AdBase::AdEvent event) {
    // Happens when the item went away between its report and this pump.
    if (!item) {
        PzLog::Error("FireEvent Error ad is null!", TAG);
        return;
    }
    PzLog::Debug(fmt::format("FireEvent: {} {}", AdUtils::Printable(item->ToString()), AdEventName(event)),
                 TAG);
    // Listeners hear the event before the held callbacks run and the flags below change.
    BroadcastEvent(item.get(), event);
    switch (event) {
        // The new banner may have a higher priority than the one on screen, so the pick is made
        // again.
        case AdEvent::banner_loaded:
            AutoShowBanner();
            break;
        // Both end the interstitial for the game: the close callback runs even when the ad could
        // not be shown, so a flow that waits for it can go on.
        case AdEvent::interstitial_closed:
        case AdEvent::interstitial_show_failed:
            RunOnce(interstitialCloseCallback, "interstitialCloseCallback");
            AutoShowBanner();
            canShowResumeAd = true;
            break;
        case AdEvent::rvinterstitial_closed:
            AutoShowBanner();
            canShowResumeAd = true;
            break;
        case AdEvent::rewardvideo_failed:
            // A load failure of another item says nothing about the video on screen: its reward
            // still comes with its own finish.
            if (rewardedVideoItem_.expired() || rewardedVideoItem_.lock() == item)
                RunOnce(rewardedVideoCallback, "rewardedVideoCallback", false);
            break;
        // The reward is given here and the slot emptied, so the rewardvideo_closed that comes
        // after finds no callback and does not report false as well.
        case AdEvent::rewardvideo_finished:
            // ShowRewardedVideo without an argument leaves no callback; the reward then goes out
            // as a broadcast.
            if (rewardedVideoCallback)
                RunOnce(rewardedVideoCallback, "rewardedVideoCallback", true);
            else
                RunSafely(MESSAGE_REWARDED_VIDEO_COMPLETE,
                          [] { Messenger::Broadcast<>(MESSAGE_REWARDED_VIDEO_COMPLETE); });
            AutoShowBanner();
            break;
        case AdEvent::rewardvideo_show_failed:
        case AdEvent::rewardvideo_closed:
            // If the callback is still held, no finish came before, so the answer is false: no
            // reward.
            RunOnce(rewardedVideoCallback, "rewardedVideoCallback", false);
            canShowResumeAd = true;
            break;
        case AdEvent::rvinterstitial_show_failed:
            RunOnce(rewardInterstitialCallback, "rewardInterstitialCallback", false);
            canShowResumeAd = true;
            break;
        case AdEvent::rvinterstitial_finished:
            RunOnce(rewardInterstitialCallback, "rewardInterstitialCallback", true);
            break;
        case AdEvent::mediation_inited:
            // Only the first readiness report starts the load pass; a repeated one would request
            // every format of every item again.
            if (!isMediationInited && item->IsMediationClass()) {
                isMediationInited = true;
                StartReqAds();
            }
            break;
        default:
            break;
    }
}

// ---- banners

void AdSdk::HideBanner() {
    // DoHideBanner leaves this flag alone because it also serves to swap banners. Without clearing
    // it here, the next AutoShowBanner would bring a banner back.
    isShowBanner = false;
    DoHideBanner();
}

void AdSdk::AutoShowBanner() {
    // Either flag is enough: isAutoShowBanner comes from Init, isShowBanner means that a banner
    // was shown and not hidden by request since.
    if (isAutoShowBanner || isShowBanner) DoShowBanner();
}

bool AdSdk::CanShowBanner() {
    const bool can = Ask(checkShowBannerCallback, true, "checkShowBannerCallback");
    PzLog::Debug(std::string("CanShowBanner : ") + Bool(can), TAG);
    return can;
}

// The highest priority wins, with no draw. The strict comparison keeps the earlier item on a tie:
// loaded items with priorities 3, 5 and 5 give the second one. Priority 0, as set for an inactive
// item, is out.
AdSdk::AdItem AdSdk::PickBanner() {
    AdItem best;
    for (const auto& [name, item] : adList)
        if (item->IsBannerLoaded() && item->priorityBanner > 0 &&
            (!best || item->priorityBanner > best->priorityBanner))
            best = item;
    return best;
}

void AdSdk::DoShowBanner() {
    const AdConfig* config = Config();
    if (!config || !config->showBanner || HeldBackUntilRated() || IsRemoveAd() || !CanShowBanner()) return;
    AdItem chosen = PickBanner();
    // With nothing loaded, a banner already on screen stays as it is.
    if (!chosen) return;
    // Compared by provider name. When the same provider wins again, its banner is shown anew
    // without a hide in between.
    if (currentBanner && currentBanner->ToString() != chosen->ToString()) {
        PzLog::Debug("Hide Current banner : " + AdUtils::Printable(currentBanner->ToString()), TAG);
        DoHideBanner();
    }
    PzLog::Debug("Refresh banner!", TAG);
    // Set after the hide above, which clears currentBanner.
    currentBanner = chosen;
    currentBanner->ShowBanner();
    isShowBanner = true;
    ReportBannerState();
    // Goes straight to the listeners and not through the queue; FireEvent has no step of its own
    // for this event.
    BroadcastEvent(chosen.get(), AdEvent::banner_show);
}

void AdSdk::DoHideBanner() {
    // The game is told first, and also when no banner was up.
    if (bannerStateCallback) RunSafely("bannerStateCallback", [&] { bannerStateCallback(false); });
    if (currentBanner) currentBanner->HideBanner();
    currentBanner = nullptr;
}

void AdSdk::ReportBannerState() {
    if (!bannerStateCallback) return;
    const bool shown = currentBanner && currentBanner->IsBannerLoaded();
    RunSafely("bannerStateCallback", [&] { bannerStateCallback(shown); });
}

// ---- picks

AdSdk::AdItem AdSdk::Drawn(const AdWeightedPick& pick, AdWeightedPick::Rule rule) {
    // The drawn value is a position in adList, so the list must not change between filling the
    // pick and this call. An empty result becomes a null item.
    const auto index = pick.Draw(rule);
    return index ? adList[*index].second : nullptr;
}

// Shared by the pick and the readiness check, so both apply the same conditions: loaded, priority
// above 0, name not excluded. Exclusion needs the full provider name. The log shows the running
// total after each item: priorities 3 and 2 give 3, then 5.
AdWeightedPick AdSdk::InterstitialCandidates(const std::vector<std::string>& exclude) {
    AdWeightedPick pick;
    for (std::size_t i = 0; i < adList.size(); ++i) {
        AdBase& item = *adList[i].second;
        const std::string name = item.ToString();
        const bool loaded = item.IsInterstitalLoaded();
        const bool excluded = std::find(exclude.begin(), exclude.end(), name) != exclude.end();
        if (loaded && item.priorityInterstitial > 0 && !excluded) pick.Add(item.priorityInterstitial, i);
        PzLog::Debug(
            fmt::format("Interstitial candidate: {} loaded: {} priority: {} total: {}",
                        AdUtils::Printable(name), Bool(loaded), item.priorityInterstitial, pick.total()),
            TAG);
    }
    return pick;
}

AdSdk::AdItem AdSdk::PickInterstitial(const std::vector<std::string>& exclude) {
    return Drawn(InterstitialCandidates(exclude), AdWeightedPick::Rule::AtLeast);
}

AdSdk::AdItem AdSdk::PickVideo() {
    return PickRewarded("Video", &AdBase::IsVideoLoaded, &AdBase::priorityVideo);
}

AdSdk::AdItem AdSdk::PickRVInti() {
    return PickRewarded("RVInti", &AdBase::IsRVInterstitalLoaded, &AdBase::priorityRVInti);
}

// The rewarded formats draw among every loaded item, with the strict running-total rule.
AdSdk::AdItem AdSdk::PickRewarded(const char* format, bool (AdBase::*isLoaded)(), int AdBase::*priority) {
    AdWeightedPick pick;
    for (std::size_t i = 0; i < adList.size(); ++i) {
        AdBase& item = *adList[i].second;
        // The checks passed in are virtual, and a call through a member pointer still reaches the
        // subclass's version.
        const bool loaded = (item.*isLoaded)();
        if (loaded) pick.Add(item.*priority, i);
        PzLog::Debug(
            fmt::format("{} candidate: {} loaded: {} priority: {} total: {}", format,
                        AdUtils::Printable(item.ToString()), Bool(loaded), item.*priority, pick.total()),
            TAG);
    }
    return Drawn(pick, AdWeightedPick::Rule::GreaterThan);
}

// ---- interstitials

bool AdSdk::ShowInterstitial(const std::vector<std::string>& exclude, Callback<> afterClose) {
    // Held until FireEvent gets interstitial_closed or interstitial_show_failed.
    interstitialCloseCallback = std::move(afterClose);
    const AdConfig* config = Config();
    if (!config || !config->showInterstitial || HeldBackUntilRated() || IsRemoveAd()) return false;
    // True means that an item was picked and its routine started. The ad itself may come later,
    // after show_delay and the ad break.
    if (AdItem item = PickInterstitial(exclude)) {
        StartRoutine(ShowInterstitialRoutine(item));
        return true;
    }
    if (isRequestAd) BroadcastError(AdSdkError::interstitial_show_nofill);
    return false;
}

bool AdSdk::ShowSmartInterstitial(int times, const std::vector<std::string>& exclude, Callback<> afterClose) {
    const AdConfig* config = Config();
    if (!config || !config->showInterstitial) return false;
    // Two ways to space the ads: by the time since the last one, or by count. With show_interval
    // 3, times 3 and 6 pass and 4 does not, since 4 % 3 is 1. Zero or less blocks the count mode
    // and is tested first, which also keeps the division off zero.
    if (config->full_mode == AdConfig::FULL_MODE_CD) {
        const double seconds = SecondsSince(latelyShowIntiDT);
        PzLog::Debug(
            fmt::format("ShowIntiCD now: {} seconds since the last: {}", Now().ToIsoString(), seconds), TAG);
        // With show_cd 60, a call 45 seconds after the last show is refused and one after 60 goes
        // on; 0 or less means no cooldown. A refusal here leaves a close callback that is already
        // held untouched.
        if (config->show_cd > 0 && seconds < config->show_cd) return false;
    } else if (config->show_interval <= 0 || times % config->show_interval != 0) {
        return false;
    }
    return ShowInterstitial(exclude, std::move(afterClose));
}

bool AdSdk::IsInterstitialReady() {
    // Tells only that an item could be drawn. ShowInterstitial can still refuse because of the
    // configuration, the rating or removed ads.
    return !InterstitialCandidates({}).empty();
}

// The configured entries match as parts of the provider name: "base" would match "adbase".
bool AdSdk::ShowsAdBreak(const AdBase& item) const {
    const std::string name = item.ToString();
    const AdConfig* config = Config();
    if (!config) return false;
    const auto& breaks = config->adBreaks;
    return std::any_of(breaks.begin(), breaks.end(),
                       [&](const std::string& b) { return name.find(b) != std::string::npos; });
}

// Built at first use and again if the node has gone since, as adBreakObj is a weak reference. Null
// without a hook or canvas, or when the hook throws or gives nothing; the interstitial is then
// shown without the screen.
engine::Node* AdSdk::AdBreakScreen() {
    if (engine::Node* screen = adBreakObj.Get()) return screen;
    engine::Node* canvas = canvasGo.Get();
    if (!adBreakItemCallback || !canvas) return nullptr;
    engine::Node* screen = nullptr;
    RunSafely("adBreakItemCallback", [&] { screen = adBreakItemCallback(); });
    if (!screen) return nullptr;
    screen->SetParent(canvas);
    // Local values are relative to the parent, so they are set after SetParent.
    screen->SetLocalPosition({0, 0, 0});
    screen->SetLocalScale({1, 1, 1});
    screen->SetAsLastSibling();
    // Stays hidden until ShowInterstitialRoutine switches it on.
    screen->SetActive(false);
    adBreakObj = screen->Weak();
    return screen;
}

engine::Routine AdSdk::ShowInterstitialRoutine(std::weak_ptr<AdBase> weakItem) {
    const AdConfig* config = Config();
    if (config && config->show_delay > 0)
        co_await engine::Wait(float(AdUtils::GetRandomInt(config->show_delay)));
    // Locked only after the delay, so the wait does not keep a removed item alive. From here the
    // strong reference holds it through the ad break until the show.
    AdItem item = weakItem.lock();
    if (!item) co_return;
    engine::WeakRef<engine::Node> adBreak;
    if (ShowsAdBreak(*item)) {
        if (engine::Node* screen = AdBreakScreen()) {
            screen->SetActive(true);
            screen->SetAsLastSibling();
            adBreak = screen->Weak();
        }
        co_await engine::NextFrame();
        // Gives the player a second of the break screen before the ad covers it.
        co_await engine::Wait(1.f);
    }
    // Cleared before the show: a full-screen ad can pause and resume the app, and OnResume would
    // then start another ad on top. FireEvent sets it again when the ad closes or fails to show.
    canShowResumeAd = false;
    item->ShowInterstitial();
    // The cooldown in ShowSmartInterstitial counts from the show, not from the close.
    latelyShowIntiDT = Now();
    PzLog::Debug("ShowIntiCD lately : " + latelyShowIntiDT.ToIsoString(), TAG);
    // The screen may have been destroyed during the waits, so it is looked up again through the
    // weak reference.
    if (engine::Node* screen = adBreak.Get()) screen->SetActive(false);
}

// Hands a given campaign straight to the cross-promotion item, past the pick and the checks of the
// other overload. Does nothing without such an item.
void AdSdk::ShowInterstitial(std::shared_ptr<SelfAdCampaign> campaign, const std::string& tracking) {
    if (selfAdWrapper) selfAdWrapper->ShowInterstitial(std::move(campaign), tracking);
}

// ---- rewarded video

void AdSdk::ShowRewardedVideo() {
    // The other overload stores a callback only once it has an item, so an earlier one is dropped
    // here first.
    rewardedVideoCallback = nullptr;
    ShowRewardedVideo(Callback<bool>{});
}

void AdSdk::ShowRewardedVideo(Callback<bool> finish) {
    const AdConfig* config = Config();
    if (!isInited || !config || !config->showRewardedVideo) return;
    if (AdItem item = PickVideo()) {
        rewardedVideoCallback = std::move(finish);
        // Lets FireEvent tell a failure of this video from a load failure of another item.
        rewardedVideoItem_ = item;
        canShowResumeAd = false;
        item->ShowRewardedVideo();
        return;
    }
    if (isRequestAd) BroadcastError(AdSdkError::rewardvideo_show_nofill);
}

bool AdSdk::IsVideoReady() {
    const AdConfig* config = Config();
    return config && config->showRewardedVideo && GetVideoReadyCount() > 0;
}

int AdSdk::GetVideoReadyCount() {
    return int(std::count_if(adList.begin(), adList.end(),
                             [](const auto& entry) { return entry.second->IsVideoLoaded(); }));
}

// ---- rewarded interstitial

void AdSdk::ShowRewardInterstitial(Callback<bool> callback) {
    rewardInterstitialCallback = std::move(callback);
    const AdConfig* config = Config();
    if (config && config->showRVInti) {
        if (AdItem item = PickRVInti()) {
            canShowResumeAd = false;
            item->ShowRewardedInterstitial();
            return;
        }
        if (isRequestAd) BroadcastError(AdSdkError::rewardinti_show_nofill);
    }
    // Nothing was shown, so the caller gets false before this function returns and must be ready
    // for its callback inside the call.
    RunOnce(rewardInterstitialCallback, "rewardInterstitialCallback", false);
}

bool AdSdk::IsRewardInterstitialReady() {
    const AdConfig* config = Config();
    return config && config->showRVInti && std::any_of(adList.begin(), adList.end(), [](const auto& entry) {
               return entry.second->IsRVInterstitalLoaded();
           });
}

bool AdSdk::IsRectangleReady() {
    const AdConfig* config = Config();
    if (!config || !config->showRectangle) {
        PzLog::Debug("IsRectangleReady is showRectangle: false", TAG);
        return false;
    }
    if (HeldBackUntilRated()) {
        PzLog::Debug("IsRectangleReady user not rated.", TAG);
        return false;
    }
    return std::any_of(adList.begin(), adList.end(),
                       [](const auto& entry) { return entry.second->IsRectangleLoaded(); });
}

// ---- cross-promotion

bool AdSdk::IsShowSelfAd() {
    // The answer is stored, so a hook that throws leaves the last one standing. Without a hook the
    // flag keeps the value set when the "own" item was created.
    if (checkShowSelfAdCallback)
        showSelfAd = Ask(checkShowSelfAdCallback, showSelfAd, "checkShowSelfAdCallback");
    return showSelfAd;
}

std::shared_ptr<SelfAdCampaign> AdSdk::GetRecommendCampaign() {
    if (!selfAdWrapper) return nullptr;
    const bool portrait = !app().screen().isLandscape();
    // With ids a, b, c and no campaign for a, this returns the one for b and leaves a, c, b; the
    // next call tries a, then c.
    for (auto it = recommendAds.begin(); it != recommendAds.end(); ++it)
        if (auto campaign = selfAdWrapper->FindCampaign(*it, portrait)) {
            // Consecutive calls rotate through the promoted apps.
            std::rotate(it, it + 1, recommendAds.end());
            return campaign;
        }
    return nullptr;
}

std::shared_ptr<SelfAdCampaign> AdSdk::GetQuitSelfAdCampaign() {
    if (!selfAdWrapper) return nullptr;
    return selfAdWrapper->GetInterstitialCampaign(!app().screen().isLandscape());
}

// ---- settings

void AdSdk::SetOrientation(bool landscape, bool hideBanner, bool forceReqAd, float delay) {
    isLandscape = landscape;
    if (hideBanner) {
        isShowBanner = false;
        DoHideBanner();
    }
    if (forceReqAd && !adList.empty()) DelayCallback(delay, [this] { StartReqAds(); });
}

void AdSdk::SetAdItemActive(const std::string& name, bool active) {
    if (AdItem item = GetAdItem(name))
        item->SetActive(active);
    else
        PzLog::Warning("SetAdItemActive no ad item for provider: " + AdUtils::Printable(name), TAG);
}

void AdSdk::SetMute() {
    for (const auto& [name, item] : adList) item->SetMute();
}

bool AdSdk::IsRemoveAd() {
    return Ask(isRemoveAdCallback, false, "isRemoveAdCallback");
}

bool AdSdk::IsMuteAd() {
    return Ask(adIsMuteCallback, false, "adIsMuteCallback");
}

bool AdSdk::IsUserRated() {
    return Ask(isUserRatedCallback, false, "isUserRatedCallback");
}

// Asked for banners, interstitials and rectangles, not for the rewarded formats. With adAfterRate
// set and no rating hook, the user counts as not rated and these ads stay back.
bool AdSdk::HeldBackUntilRated() {
    const AdConfig* config = Config();
    return config && config->adAfterRate && !IsUserRated();
}

void AdSdk::SetShowResumeAdState(bool value) {
    // Holds until the next full-screen ad, which clears the flag when shown and sets it when it
    // ends.
    canShowResumeAd = value;
    PzLog::Debug(std::string("SetShowResumeAdState:") + Bool(value), TAG);
}

void AdSdk::DelayCallback(float seconds, Callback<> callback) {
    StartRoutine(DelayRoutine(seconds, std::move(callback)));
}

engine::Routine AdSdk::DelayRoutine(float seconds, Callback<> callback) {
    // The callback is a by-value parameter and so lives in the coroutine's frame; it is still
    // there after the caller has returned.
    co_await engine::Wait(seconds);
    if (callback) RunSafely("DelayCallback", callback);
}

// ---- background

void AdSdk::OnApplicationPause(bool paused) {
    OnPause(paused);
}

void AdSdk::OnPause(bool paused) {
    if (!isAdInited) return;
    // Only the pause sets pauseDT, so OnResume measures the time spent in the background.
    if (paused)
        pauseDT = Now();
    else
        OnResume();
    for (const auto& [name, item] : adList) item->OnPause(paused);
}

void AdSdk::OnResume() {
    PzLog::Debug(std::string("OnResume canShowResumeAd: ") + Bool(canShowResumeAd), TAG);
    const AdConfig* config = Config();
    // canShowResumeAd is false while a full-screen ad is up, so coming back from that ad does not
    // start another.
    if (!config || config->adResume <= 0 || !canShowResumeAd) return;
    const double minutes = SecondsSince(pauseDT) / 60.0;
    // video_menu is in minutes here: with 2, a return after 90 seconds (1.5) shows nothing and one
    // after 150 seconds (2.5) goes on.
    if (minutes < config->video_menu) return;
    PzLog::Debug(fmt::format("OnResume ts.TotalMinutes: {}", minutes), TAG);
    // 1 shows an interstitial, 2 prefers a rewarded video and falls back to an interstitial, 3
    // leaves it to the game's hook; other values show nothing.
    switch (config->adResume) {
        case 1:
            // The vector type is spelled out because bare braces would fit the campaign overload
            // as well.
            ShowInterstitial(std::vector<std::string>{}, nullptr);
            break;
        case 2:
            if (IsVideoReady())
                ShowRewardedVideo();
            else
                ShowInterstitial(std::vector<std::string>{}, nullptr);
            break;
        case 3:
            if (adOpenShowCallback) RunSafely("adOpenShowCallback", adOpenShowCallback);
            break;
        default:
            break;
    }
}

}  // namespace pz
