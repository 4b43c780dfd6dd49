/*
 * Plays an ad network on the app's clock: a request becomes a timed entry in pending_, and Tick,
 * run from a late frame hook, fires the entries that are due. A firing load decides its outcome,
 * changes the ad's state and then blocks while the worker thread runs the handlers. screen_ holds
 * the one full-screen ad from Show to FinishShowing, and banners_ lists the banners by weak
 * reference for the overlay to draw. Load, Show and ShowBanner post themselves to the main thread
 * when called from another.
 */
#include "ads/sim/SimulatedAdNetwork.h"

#include <algorithm>
#include <utility>

#include "ads/sim/SimBannerView.h"
#include "ads/sim/SimFullScreenAd.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/render/SpritePreload.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"

namespace pz::sim {
namespace {

constexpr const char* kTag = "[AdSim] ";
constexpr const char* kAdCanvasPath = "UIControl/CanvasAd";
constexpr std::string_view kUnitIdPrefix = "ca-app-pub-";

// "ca-app-pub-<digits>/<digits>", or "~" for an app id: anything else is refused as a bad request.
bool WellFormedUnitId(const std::string& id) {
    if (id.size() > 256 || id.compare(0, kUnitIdPrefix.size(), kUnitIdPrefix) != 0) return false;
    const std::string rest = id.substr(kUnitIdPrefix.size());
    // Both sides of the first slash must be there and be digits: "ca-app-pub-1/2" passes,
    // "ca-app-pub-1/2/3" fails because the second slash lands in the digits of the tail.
    const auto slash = rest.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == rest.size()) return false;
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(std::string_view(rest).substr(0, slash)) &&
           digits(std::string_view(rest).substr(slash + 1));
}

// The address keeps two banners of the same unit id apart in the overlay. It is stable for as long
// as the ad object lives.
std::string Key(const SimAd& ad) {
    return ad.unitId() + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(&ad));
}

}  // namespace

std::shared_ptr<SimulatedAdNetwork> SimulatedAdNetwork::Create(engine::App& app, AdSimSettings settings) {
    std::shared_ptr<SimulatedAdNetwork> network(new SimulatedAdNetwork(app, std::move(settings)));
    std::weak_ptr<SimulatedAdNetwork> weak = network;
    app.AddFrameHook(engine::App::FramePhase::Late, [weak] {
        // The locked reference lasts for the whole tick, so the network outlives a callback that
        // drops the last other reference to it.
        if (auto alive = weak.lock()) alive->Tick();
    });
    return network;
}

AdSimSettings SimulatedAdNetwork::LoadSettings(engine::App& app, const std::string& overrides) {
    AdSimSettings settings;
    std::string error;
    if (auto text = app.Service<engine::Resources>().LoadText(AdSimSettings::kResource)) {
        if (!settings.ApplyJson(*text, error))
            engine::Log::Error(std::string(kTag) + "packaged settings ignored: " + error);
    }
    // Overrides go over the packaged values. If they are refused, the packaged values stand; if
    // the package is refused, the built-in defaults do.
    AdSimSettings withOverrides = settings;
    if (!overrides.empty() && !withOverrides.ApplyOverrides(overrides, error)) {
        engine::Log::Error(std::string(kTag) + "--ads-sim ignored: " + error);
        return settings;
    }
    return withOverrides;
}

// Its own draws, seeded from --seed when given: the ads repeat run for run, and the game's own random
// draws (the deals) stay what they were without the network.
SimulatedAdNetwork::SimulatedAdNetwork(engine::App& app, AdSimSettings settings)
    : app_(app),
      settings_(std::move(settings)),
      random_(app.options().seed ? *app.options().seed ^ 0x5eed'ad5eed'ad5eULL : std::random_device{}()) {}

// The frame hook holds the network weakly: once it is gone the hook does nothing, and the app, which
// may itself be tearing down, is left alone.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

double SimulatedAdNetwork::Now() const {
    return app_.clock().time();
}

// Entries may capture a bare `this`, because they are stored in the network and fired only from
// its own Tick. The running number settles the order of entries due at the same time.
void SimulatedAdNetwork::At(double due, std::function<void()> fire) {
    pending_.push_back({due, ++order_, std::move(fire)});
}

double SimulatedAdNetwork::Latency() {
    // Equal bounds give a fixed latency and use up no random number.
    if (settings_.latencyMax <= settings_.latencyMin) return settings_.latencyMin;
    return std::uniform_real_distribution<double>(settings_.latencyMin, settings_.latencyMax)(random_);
}

// An empty result means the load filled.
std::optional<AdError> SimulatedAdNetwork::LoadOutcome(AdSimFormat format, const std::string& unitId) {
    if (!WellFormedUnitId(unitId))
        return AdError{kErrorInvalidRequest, "Invalid request: malformed ad unit id"};
    const auto& never = settings_.noFillUnits;
    if (std::find(never.begin(), never.end(), unitId) != never.end()) return AdError{kErrorNoFill, "No fill"};
    // Always one draw per load, so a run's outcomes follow its seed whatever the fill rate.
    const double draw = std::uniform_real_distribution<double>(0, 1)(random_);
    // The draw lies in [0, 1) and the comparison is strict, so a rate of 1 always fills and a rate
    // of 0 never does.
    if (draw < settings_.Fill(format)) return std::nullopt;
    return AdError{kErrorNoFill, "No fill"};
}

// A filled ad's picture is read ahead, so the frame that first shows it does not wait for the file.
void SimulatedAdNetwork::PreloadCreative(AdSimFormat format) {
    // One request per format is enough, however many ads of it fill.
    if (preloaded_[std::size_t(format)]) return;
    preloaded_[std::size_t(format)] = true;
    const bool banner = format == AdSimFormat::Banner;
    app_.Service<engine::SpritePreload>().Request(
        AdSimOverlay::kAtlas, banner ? "adsim_banner" : AdSimOverlay::CreativeSprite(format));
    // Banners have no close button, so only a full-screen format asks for its picture.
    if (!banner) app_.Service<engine::SpritePreload>().Request(AdSimOverlay::kAtlas, "adsim_close");
}

AdValue SimulatedAdNetwork::ValueOf(AdSimFormat format) {
    // Without a default label a compiler can warn about a format that is missing here; the return
    // at the end serves a value outside the enum.
    switch (format) {
        case AdSimFormat::Banner:
            return {2000, "USD"};
        case AdSimFormat::Interstitial:
            return {15000, "USD"};
        case AdSimFormat::Video:
            return {30000, "USD"};
        case AdSimFormat::RVInterstitial:
            return {25000, "USD"};
        case AdSimFormat::AppOpen:
            return {10000, "USD"};
    }
    return {};
}

// ---- MobileAdsService

void SimulatedAdNetwork::SetRequestConfiguration(std::vector<std::string> testDeviceIds) {
    testDeviceIds_ = std::move(testDeviceIds);
}

void SimulatedAdNetwork::Initialize(std::function<void(std::vector<AdapterStatus>)> onComplete) {
    At(Now() + settings_.initDelay, [this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        std::vector<AdapterStatus> statuses = {{std::string(kAdapterName), true, "Ready"}};
        // Capturing by reference is sound here and in the other deliveries because Deliver returns
        // only after the callback has run.
        worker_.Deliver([&] {
            if (onComplete) onComplete(statuses);
        });
    });
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBanner(const std::string& unitId, BannerSize size,
                                                             BannerPlacement placement) {
    auto ad = std::make_shared<SimAd>(AdSimFormat::Banner, unitId);
    // The list entry does not own the ad; the view returned below does. The entry has to be added
    // first, since the pointer is then moved into the view.
    banners_.push_back({ad, size, placement});
    return std::make_shared<SimBannerView>(weak_from_this(), std::move(ad));
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<SimFullScreenAd>(weak_from_this(),
                                             std::make_shared<SimAd>(AdSimFormat::Interstitial, unitId));
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::CreateRewarded(const std::string& unitId) {
    return std::make_shared<SimFullScreenAd>(weak_from_this(),
                                             std::make_shared<SimAd>(AdSimFormat::Video, unitId));
}

void SimulatedAdNetwork::LoadRewardedInterstitial(const std::string& unitId,
                                                  FullScreenLoadCallback callback) {
    LoadStatic(AdSimFormat::RVInterstitial, unitId, std::move(callback));
}

void SimulatedAdNetwork::LoadAppOpen(const std::string& unitId, AdOrientation,
                                     FullScreenLoadCallback callback) {
    LoadStatic(AdSimFormat::AppOpen, unitId, std::move(callback));
}

// Unlike the formats that are created first and loaded later, these have no object until a load
// fills. The callback gets either an ad that is already Loaded or an error, never both.
void SimulatedAdNetwork::LoadStatic(AdSimFormat format, const std::string& unitId,
                                    FullScreenLoadCallback callback) {
    At(Now() + Latency(), [this, format, unitId, callback = std::move(callback)] {
        const auto error = LoadOutcome(format, unitId);
        if (!error) PreloadCreative(format);
        std::shared_ptr<FullScreenAd> ad;
        if (!error) {
            auto state = std::make_shared<SimAd>(format, unitId);
            state->SetState(SimAd::State::Loaded);
            // Owned by this entry alone until the callback copies it; if it keeps no copy, the ad
            // is destroyed when the entry ends.
            ad = std::make_shared<SimFullScreenAd>(weak_from_this(), std::move(state));
        }
        worker_.Deliver([&] {
            if (callback) callback(ad, error);
        });
    });
}

void SimulatedAdNetwork::RunOnMainThread(std::function<void()> task) {
    app_.mainThread().Post(std::move(task));
}

// ---- the ad objects' calls

bool SimulatedAdNetwork::OnMainThread(std::function<void()> call) {
    // True tells the caller to carry on; false means the call has been queued and the caller must
    // return at once.
    if (std::this_thread::get_id() == mainThread_) return true;
    std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
    RunOnMainThread([weak, call = std::move(call)] {
        // Queued calls capture a bare `this`, so the network is looked up again before they run.
        if (weak.lock()) call();
    });
    return false;
}

void SimulatedAdNetwork::Load(const std::shared_ptr<SimAd>& ad) {
    if (!OnMainThread([this, ad] { Load(ad); })) return;
    // A second load during a load, or one for an ad on screen, is dropped without calling a
    // handler. Idle and Used ads may load, and so may a Loaded one.
    if (ad->destroyed() || ad->state() == SimAd::State::Showing || ad->state() == SimAd::State::Loading)
        return;
    // A loaded banner stays Loaded while its next creative is fetched, since only Loaded banners
    // are drawn. A full-screen ad that is loaded again does go back to Loading and cannot be shown
    // meanwhile.
    const bool refresh = ad->format() == AdSimFormat::Banner && ad->state() == SimAd::State::Loaded;
    if (!refresh) ad->SetState(SimAd::State::Loading);
    // Weak, so a load under way does not keep alive an ad its owner has dropped.
    std::weak_ptr<SimAd> weak = ad;
    At(Now() + Latency(), [this, weak] {
        auto ad = weak.lock();
        // An ad destroyed during the wait hears neither success nor failure.
        if (!ad || ad->destroyed()) return;
        // Decided when the load is due, not when it was asked for, so random draws follow the
        // order in which loads finish.
        const auto error = LoadOutcome(ad->format(), ad->unitId());
        if (!error) PreloadCreative(ad->format());
        const bool banner = ad->format() == AdSimFormat::Banner;
        // A banner that fails to refresh keeps showing its last creative.
        if (!error || !banner || ad->state() != SimAd::State::Loaded)
            ad->SetState(error ? SimAd::State::Idle : SimAd::State::Loaded);
        if (banner) {
            // The interval is counted from the fill. With 60 s and a refresh asked for at 60 that
            // takes 1.5 s, TickBanners first sets 120 and this moves it to 121.5; a failed refresh
            // leaves 120.
            if (Banner* b = FindBanner(ad); b && !error) b->nextRefresh = Now() + settings_.bannerRefresh;
            auto loaded = ad->BannerHandler(&BannerHandlers::loaded);
            auto failed = ad->BannerHandler(&BannerHandlers::failedToLoad);
            RefreshBannerNodes();
            worker_.Deliver([&] {
                if (error && failed) failed(*error);
                if (!error && loaded) loaded();
            });
            return;
        }
        auto loaded = ad->FullHandler(&FullScreenHandlers::loaded);
        auto failed = ad->FullHandler(&FullScreenHandlers::failedToLoad);
        worker_.Deliver([&] {
            if (error && failed) failed(*error);
            if (!error && loaded) loaded();
        });
    });
}

void SimulatedAdNetwork::Show(const std::shared_ptr<SimAd>& ad, std::function<void()> onReward) {
    if (!OnMainThread([this, ad, onReward] { Show(ad, onReward); })) return;
    if (ad->destroyed()) return;
    std::optional<AdError> error;
    // Tested first, so while one ad is up another gets this answer whether or not it is loaded.
    if (screen_)
        error = AdError{kErrorAlreadyShowing, "An ad is already showing"};
    else if (ad->state() != SimAd::State::Loaded)
        error = AdError{kErrorNotReady, "The ad is not ready"};
    if (error) {
        std::weak_ptr<SimAd> weak = ad;
        // Failures go through the schedule too, so the handler is called from a tick and never
        // from inside Show.
        At(Now(), [this, weak, error = *error] {
            auto ad = weak.lock();
            if (!ad || ad->destroyed()) return;
            auto failed = ad->FullHandler(&FullScreenHandlers::failedToShow);
            worker_.Deliver([&] {
                if (failed) failed(error);
            });
        });
        return;
    }
    ad->SetState(SimAd::State::Showing);
    // Holds the ad by shared pointer, so it stays on screen even if its owner lets go of the ad
    // object.
    screen_ = Screen{ad, std::move(onReward), Now(), false};
    // Without a canvas the ad still counts as showing and its clock runs; it is just not drawn.
    if (engine::Node* canvas = Canvas())
        overlay_.ShowFullScreen(*canvas, ad->format(), [weak = weak_from_this()] {
            if (auto network = weak.lock()) {
                std::string ignored;
                // PressClose checks again whether closing is on offer, so a press that comes too
                // early changes nothing.
                network->PressClose(ignored);
            }
        });
    // Fills in the countdown and close button now and asks for the next frame, without waiting for
    // the coming tick.
    TickShowing();
    At(Now(), [this, ad] {
        auto opening = ad->FullHandler(&FullScreenHandlers::opening);
        auto impression = ad->FullHandler(&FullScreenHandlers::impression);
        auto paid = ad->FullHandler(&FullScreenHandlers::paid);
        const AdValue value = ValueOf(ad->format());
        // One delivery, so the three handlers run back to back in this order.
        worker_.Deliver([&] {
            if (opening) opening();
            if (impression) impression();
            if (paid) paid(value);
        });
    });
}

void SimulatedAdNetwork::ShowBanner(const std::shared_ptr<SimAd>& ad, bool visible) {
    if (!OnMainThread([this, ad, visible] { ShowBanner(ad, visible); })) return;
    Banner* banner = FindBanner(ad);
    if (!banner || ad->destroyed()) return;
    // Only the step from hidden to visible restarts the interval; calling Show again on a visible
    // banner does not put its refresh off.
    if (visible && !banner->visible) banner->nextRefresh = Now() + settings_.bannerRefresh;
    banner->visible = visible;
    RefreshBannerNodes();
}

void SimulatedAdNetwork::PlaceBanner(const std::shared_ptr<SimAd>& ad, BannerPlacement placement, int x,
                                     int y) {
    Banner* banner = FindBanner(ad);
    if (!banner) return;
    banner->placement = placement;
    banner->x = x;
    banner->y = y;
    RefreshBannerNodes();
}

void SimulatedAdNetwork::Destroy(const std::shared_ptr<SimAd>& ad) {
    // A full-screen ad on screen stays there until it is closed, as on a phone; it is gone after.
    // Anything else hears nothing more from this moment, whichever thread asked.
    if (ad->state() != SimAd::State::Showing) ad->SetState(SimAd::State::Destroyed);
    // Only a banner has a list entry and a node to clear away, and that is main-thread work. The
    // format is tested first, so a full-screen ad never posts a call.
    if (ad->format() != AdSimFormat::Banner || app_.IsQuitting() ||
        !OnMainThread([this, ad] { Destroy(ad); }))
        return;
    // The key is built from the ad's address, which the caller's shared pointer keeps valid up to
    // here.
    overlay_.RemoveBanner(Key(*ad));
    std::erase_if(banners_, [&](const Banner& b) { return b.ad.expired() || b.ad.lock() == ad; });
    RefreshBannerNodes();
}

// ---- what the harness looks at

std::optional<SimulatedAdNetwork::Showing> SimulatedAdNetwork::showing() const {
    if (!screen_) return std::nullopt;
    const AdSimFormat format = screen_->ad->format();
    // Derived from the clock on each call, so TickShowing, PressClose and CountdownLeft work from
    // the same rule and no stored countdown can drift.
    const double elapsed = Now() - screen_->shownAt;
    return Showing{format,
                   screen_->ad->unitId(),
                   elapsed,
                   settings_.Countdown(format),
                   elapsed >= settings_.CloseAfter(format),
                   screen_->rewardEarned};
}

std::optional<double> SimulatedAdNetwork::CountdownLeft() const {
    const auto now = showing();
    if (!now) return std::nullopt;
    // The ad may stay up after its countdown: 7 s into a 5 s ad this gives 0, not -2.
    return std::max(0.0, now->countdown - now->elapsed);
}

// The overlay's button ends here as well, so a press on screen and a direct call obey the same
// close time. With a close time of 5 s, a press at 3.5 s is refused with 1.5 s left.
bool SimulatedAdNetwork::PressClose(std::string& error) {
    const auto now = showing();
    if (!now) return (error = "no full-screen ad is showing", false);
    if (!now->closeOffered) {
        error = "the close button is not offered yet (" +
                std::to_string(settings_.CloseAfter(now->format) - now->elapsed) + " s left)";
        return false;
    }
    FinishShowing();
    return true;
}

std::vector<std::string> SimulatedAdNetwork::VisibleBanners() const {
    std::vector<std::string> units;
    for (const Banner& b : banners_)
        if (auto ad = b.ad.lock(); ad && b.visible && ad->state() == SimAd::State::Loaded)
            units.push_back(ad->unitId());
    return units;
}

// One loaded, visible banner placed exactly at Bottom gives the full height; several do not add
// up.
float SimulatedAdNetwork::BottomBannerHeight() const {
    for (const Banner& b : banners_)
        if (auto ad = b.ad.lock();
            ad && b.visible && ad->state() == SimAd::State::Loaded && b.placement == BannerPlacement::Bottom)
            return AdSimOverlay::kBannerHeight;
    return 0;
}

// ---- the clock

void SimulatedAdNetwork::Tick() {
    const double now = Now();
    // Due events in the order they were scheduled; what they schedule waits for the next frame.
    std::vector<Pending> due;
    // Due entries are moved out before the first one fires, because firing may add to pending_ and
    // upset a loop over it.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // The due time counts first and the schedule number breaks ties. If a long frame covers
    // entries due at 0.5 and 1.0, the one due at 0.5 fires first even if it was added later.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) p.fire();
    // Banners and the full-screen ad follow the due entries, so they see loads that finished in
    // this tick; the inset comes last and reports where the frame ended up.
    TickBanners();
    TickShowing();
    ReportBannerInset();
}

void SimulatedAdNetwork::TickShowing() {
    if (!screen_) return;
    const auto now = showing();
    const bool rewarded = IsRewarded(now->format);
    if (rewarded && !screen_->rewardEarned && now->elapsed >= now->countdown) {
        // This runs every frame after the countdown, and the flag is what limits the reward to one
        // delivery per showing.
        screen_->rewardEarned = true;
        auto earned = screen_->ad->FullHandler(&FullScreenHandlers::userEarnedReward);
        auto onReward = screen_->onReward;
        worker_.Deliver([&] {
            if (earned) earned();
            if (onReward) onReward();
        });
    }
    overlay_.UpdateFullScreen(now->countdown - now->elapsed, now->closeOffered, rewarded,
                              screen_->rewardEarned);
    // The countdown changes what is drawn once a second at most; ask for the frame that shows it.
    if (now->elapsed < now->countdown)
        app_.RequestFrameIn(std::min(1.0, now->countdown - now->elapsed));
    else if (!now->closeOffered)
        app_.RequestFrameIn(0);
}

// The reward is granted in TickShowing only, so a rewarded ad closed before its flag is set there
// earns none.
void SimulatedAdNetwork::FinishShowing() {
    if (!screen_) return;
    // A reference of its own, as clearing screen_ may drop the last other one while the state and
    // handler are still needed.
    const std::shared_ptr<SimAd> ad = screen_->ad;
    // Cleared before the closed handler runs, so a Show prompted by that handler finds the screen
    // free.
    screen_.reset();
    overlay_.HideFullScreen();
    // A Used ad is not Loaded: showing it again answers "not ready" until another load fills.
    ad->SetState(SimAd::State::Used);
    auto closed = ad->FullHandler(&FullScreenHandlers::closed);
    worker_.Deliver([&] {
        if (closed) closed();
    });
}

void SimulatedAdNetwork::TickBanners() {
    // Zero switches off the paid reports below along with the refresh.
    if (settings_.bannerRefresh <= 0) return;
    const double now = Now();
    for (Banner& b : banners_) {
        auto ad = b.ad.lock();
        // A banner whose first load failed is Idle and is passed over here, so it loads again only
        // when asked.
        if (!ad || !b.visible || ad->state() != SimAd::State::Loaded || now < b.nextRefresh) continue;
        // Moved on before the load is asked for: a refreshing banner stays Loaded, so without this
        // each following frame would ask for another load.
        b.nextRefresh = now + settings_.bannerRefresh;
        // A shown banner fetches its next creative, as a phone's banner refreshes by itself.
        Load(ad);
        // Paid is reported once per interval at this point, whether or not the load just asked for
        // will fill.
        auto paid = ad->BannerHandler(&BannerHandlers::paid);
        const AdValue value = ValueOf(AdSimFormat::Banner);
        worker_.Deliver([&] {
            if (paid) paid(value);
        });
    }
    RefreshBannerNodes();
}

// The pointer leads into banners_. Callers finish with it before RefreshBannerNodes, which may
// erase entries.
SimulatedAdNetwork::Banner* SimulatedAdNetwork::FindBanner(const std::shared_ptr<SimAd>& ad) {
    for (Banner& b : banners_)
        if (b.ad.lock() == ad) return &b;
    return nullptr;
}

void SimulatedAdNetwork::RefreshBannerNodes() {
    // Expired entries go first, since the loop below needs the ad behind each one.
    std::erase_if(banners_, [](const Banner& b) { return b.ad.expired(); });
    if (engine::Node* canvas = Canvas()) {
        const float canvasWidth = canvas->rect().width;
        for (const Banner& b : banners_) {
            auto ad = b.ad.lock();
            const float width =
                b.size == BannerSize::Standard ? AdSimOverlay::kStandardBannerWidth : canvasWidth;
            // Hidden and unloaded banners are passed on as well, with visible false, so the
            // overlay hides their nodes instead of leaving them up.
            overlay_.SetBanner(*canvas, Key(*ad), b.placement, float(b.x), float(b.y), width,
                               b.visible && ad->state() == SimAd::State::Loaded);
        }
    }
}

// Once a frame: a banner hidden and shown again within the frame (a refresh) moves nothing.
void SimulatedAdNetwork::ReportBannerInset() {
    const float inset = BottomBannerHeight();
    // Exact comparison of floats works because the height is either 0 or kBannerHeight, never a
    // computed value.
    if (inset == lastInset_) return;
    lastInset_ = inset;
    if (bannerInsetListener_) bannerInsetListener_(inset);
}

// None while the app tears down: the ad core may then destroy its ads while the scene is half gone.
engine::Node* SimulatedAdNetwork::Canvas() const {
    // Looked up on every call, so no pointer to a node is kept from one scene to the next.
    return app_.IsQuitting() ? nullptr : app_.FindByPath(kAdCanvasPath);
}

}  // namespace pz::sim
