/*
 * Carries the part of an ad provider that does not depend on its SDK: settings, priorities, ad
 * ids, request gates and failure counts. Init prepares this state and then calls the provider's
 * OnInit; later a Request method checks the gates, reports the event and calls the matching
 * OnRequest hook. Options are looked up by the provider's ToString() name plus a suffix for the
 * format, so that name must match the configuration's keys. Events reach the owner through
 * SafeCallback.
 */
#include "ads/core/AdBase.h"

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "ads/config/AdConfig.h"
#include "ads/core/AdUtils.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

// The configuration's show flag for each format (false before it is ready).
struct ShowFlags {
    bool banner = false, interstitial = false, video = false, rvinti = false;
};

ShowFlags ConfiguredShowFlags() {
    const AdConfig* config = AdConfig::Instance();
    // Without a configuration the flags are false, so the Request methods return before they
    // report anything.
    if (!config) return {};
    return {config->showBanner, config->showInterstitial, config->showRewardedVideo, config->showRVInti};
}

OptionDict Opts(const std::string& key) {
    const AdConfig* config = AdConfig::Instance();
    return config ? config->GetOpts(key) : OptionDict{};
}

}  // namespace

void AdBase::ChangeParent(engine::Node* parent) {
    // Kept as a weak reference, so the provider does not keep the node alive; a null parent clears
    // it.
    goParent = parent ? parent->Weak() : engine::WeakRef<engine::Node>{};
}

// The order matters: the callback and counters are set first, and the priorities and ids are read
// before OnInit, so a provider finds them ready and can raise events from there.
void AdBase::Init(engine::Node* parent, EventCallback callback) {
    SetDefaultValue(parent, std::move(callback));
    SetActive(true);
    GetAdIds();
    OnInit();
}

void AdBase::SetDefaultValue(engine::Node* parent, EventCallback callback) {
    // Without a configuration the retry settings keep their present values, while the counters and
    // flags below are reset regardless.
    if (const AdConfig* config = AdConfig::Instance()) {
        retryInterval = config->retry_interval;
        retryTimes = config->retry_times;
    }
    eventCallback = std::move(callback);
    ChangeParent(parent);
    bannerRetry = 0;
    interstitialRetry = 0;
    rewardVideoRetry = 0;
    rvintiRetry = 0;
    bannerLoaded = false;
    interstitialLoaded = false;
    rvintiLoaded = false;
}

// Switching off sets the priorities to 0, which the Request methods treat as disabled. Switching
// on reads them again, and an option that is missing then leaves its 0 in place.
void AdBase::SetActive(bool active) {
    if (active) {
        GetPriority();
    } else {
        priorityBanner = 0;
        priorityInterstitial = 0;
        priorityVideo = 0;
        priorityRectangle = 0;
        priorityRVInti = 0;
    }
    LogPriorities(active);
}

void AdBase::LogPriorities(bool active) const {
    DebugLog(fmt::format(
        "SetActive: {} priority banner: {}, interstitial: {}, video: {}, rectangle: {}, "
        "rvinti: {}",
        active, priorityBanner, priorityInterstitial, priorityVideo, priorityRectangle, priorityRVInti));
}

int AdBase::ReadPriority(const OptionDict& opts, const std::string& name, int current) const {
    const std::string* text = opts.Find(name);
    if (!text) return current;
    // A number beyond int does not parse as one, but it is a huge (or very negative) priority all the
    // same; anything else that is no integer keeps the current value, as a missing option does.
    const double value = AdUtils::ParserDouble(*text, 0);
    // Both parsers are needed. With a current value of 4, "3000000000" fails as an int and gives
    // 4, but the double shows it is huge, so kMaxPriority is taken; "abc" gives 0 and 4, so 4
    // stays.
    const int parsed = AdUtils::ParserInt(*text, current);
    if (value > kMaxPriority) {
        PzLog::Warning(fmt::format("{} priority {} is too large: {}, {} taken", ToString(), name,
                                   AdUtils::Printable(*text), kMaxPriority),
                       TAG);
        return kMaxPriority;
    }
    // Either the int itself is negative, as with "-5", or the double lies below the int range, as
    // with "-3000000000", where parsed is only the fallback. Testing value < 0 alone would also
    // turn a non-integer such as "-2.5" into 0 when it should keep the current value.
    if (value < 0 && (parsed < 0 || value < double(std::numeric_limits<int>::min()))) {
        PzLog::Warning(fmt::format("{} priority {} is negative: {}, 0 taken", ToString(), name,
                                   AdUtils::Printable(*text)),
                       TAG);
        return 0;
    }
    return parsed;
}

// Each format has its own option list and suffix: a provider named "x" reads its banner priority
// from "x_b" in "banner_opts" and its rvinti priority from "x_rf" in "rfull_opts".
void AdBase::GetPriority() {
    const std::string provider = ToString();
    priorityBanner = ReadPriority(Opts("banner_opts"), provider + "_b", priorityBanner);
    priorityInterstitial = ReadPriority(Opts("full_opts"), provider + "_f", priorityInterstitial);
    priorityVideo = ReadPriority(Opts("video_opts"), provider + "_v", priorityVideo);
    priorityRectangle = ReadPriority(Opts("rect_opts"), provider + "_r", priorityRectangle);
    priorityRVInti = ReadPriority(Opts("rfull_opts"), provider + "_rf", priorityRVInti);
}

std::string AdBase::ReadAdId(const OptionDict& opts, const std::string& name,
                             const std::string& current) const {
    const std::string id = AdConfig::GetOptAsString(opts, name, current);
    // An id with control characters is refused and the current one kept, so it does not reach the
    // provider; Printable is applied before the refused text is logged.
    if (!AdUtils::HasControlCharacters(id)) return id;
    // The application key is a service key: its name is logged, never its value.
    const std::string shown = name == "app_key" ? std::string("(not shown)") : AdUtils::Printable(id);
    PzLog::Warning(fmt::format("{} ad id {} has control characters, not used: {}", ToString(), name, shown),
                   TAG);
    return current;
}

void AdBase::GetAdIds() {
    const std::string provider = ToString();
    const OptionDict opts = Opts(provider + "_ids");
    // An empty list leaves the present ids and the app key untouched.
    if (opts.empty()) {
        PzLog::Warning("GetAdIds get ad ids failed.", TAG);
        return;
    }
    idBanner = ReadAdId(opts, provider + "_b", idBanner);
    idInterstitail = ReadAdId(opts, provider + "_f", idInterstitail);
    idVideo = ReadAdId(opts, provider + "_v", idVideo);
    idRectangle = ReadAdId(opts, provider + "_r", idRectangle);
    idRVInti = ReadAdId(opts, provider + "_rf", idRVInti);
    // The fallback is empty, not the current key, so a list without a usable "app_key" clears the
    // earlier one.
    appKey = ReadAdId(opts, "app_key", "");
}

// Needs both the configuration's show flag and a priority above 0; otherwise it returns with no
// event. The request event goes out before the hook, so a provider that answers at once cannot
// report its result ahead of the request. The other Request methods follow the same pattern.
void AdBase::RequestBanner() {
    if (!ConfiguredShowFlags().banner || priorityBanner <= 0) return;
    SafeCallback(AdEvent::banner_request);
    OnRequestBanner();
}

void AdBase::RequestInterstitial() {
    if (!ConfiguredShowFlags().interstitial || priorityInterstitial <= 0) return;
    SafeCallback(AdEvent::interstitial_request);
    OnRequestInterstitial();
}

void AdBase::RequestVideo() {
    if (!ConfiguredShowFlags().video || priorityVideo <= 0) return;
    SafeCallback(AdEvent::rewardvideo_request);
    OnRequestVideo();
}

void AdBase::RequestRVInti() {
    if (!ConfiguredShowFlags().rvinti || priorityRVInti <= 0) return;
    SafeCallback(AdEvent::rvinterstitial_request);
    OnRequestRVInti();
}

void AdBase::OnBannerLoadFailed(const std::string& error) {
    DebugLog("OnBannerLoadFailed: " + AdUtils::Printable(error));
    // Cleared before the callback, so a handler that looks at the flag does not find a banner that
    // failed to load.
    bannerLoaded = false;
    SafeCallback(AdEvent::banner_failed);
    // Counted after the callback, so during the first failure's event the count is still 0. Moving
    // this up would shift by one what a handler sees; the other failure methods keep the same
    // order.
    ++bannerRetry;
}

void AdBase::OnIntiLoadFailed(const std::string& error) {
    DebugLog("OnIntiLoadFailed: " + AdUtils::Printable(error));
    interstitialLoaded = false;
    SafeCallback(AdEvent::interstitial_failed);
    ++interstitialRetry;
}

void AdBase::OnRewardVideoFailed(const std::string& error) {
    DebugLog("OnRewardVideoFailed: " + AdUtils::Printable(error));
    SafeCallback(AdEvent::rewardvideo_failed);
    ++rewardVideoRetry;
}

void AdBase::OnRVIntiFailed(const std::string& error) {
    DebugLog("OnRVIntiFailed: " + AdUtils::Printable(error));
    SafeCallback(AdEvent::rvinterstitial_failed);
    ++rvintiRetry;
}

// Passes this along, so one callback can serve several providers; an unset callback is skipped.
void AdBase::SafeCallback(AdEvent event) {
    if (eventCallback) eventCallback(this, event);
}

void AdBase::DebugLog(std::string_view text) const {
    // The text is an argument and not part of the format, so braces in an SDK's error message
    // print as they are.
    if (debugLog) PzLog::Debug(fmt::format("{} {}", ToString(), text), TAG);
}

const char* AdEventName(AdBase::AdEvent event) {
    // Indexed by the enum's integer value, so the names must stay in the order of AdEvent: value 3
    // gives "banner_click". A new enumerator needs its name at the same position.
    static constexpr const char* names[] = {
        "banner_request",
        "banner_loaded",
        "banner_failed",
        "banner_click",
        "banner_show",
        "interstitial_request",
        "interstitial_loaded",
        "interstitial_failed",
        "interstitial_opened",
        "interstitial_click",
        "interstitial_closed",
        "interstitial_show_success",
        "interstitial_show_failed",
        "rewardvideo_request",
        "rewardvideo_loaded",
        "rewardvideo_failed",
        "rewardvideo_click",
        "rewardvideo_opened",
        "rewardvideo_finished",
        "rewardvideo_show_failed",
        "rewardvideo_closed",
        "rvinterstitial_request",
        "rvinterstitial_loaded",
        "rvinterstitial_failed",
        "rvinterstitial_opened",
        "rvinterstitial_show_failed",
        "rvinterstitial_finished",
        "rvinterstitial_closed",
        "rectangle_request",
        "rectangle_loaded",
        "rectangle_failed",
        "mediation_inited",
        "banner_is_show",
    };
    const int index = int(event);
    // A value outside the table, such as one cast from a bad integer, gives "unknown" and does not
    // read past the array.
    return index >= 0 && index < int(std::size(names)) ? names[index] : "unknown";
}

}  // namespace pz
