/*
 * Turns configuration text into typed ad settings along two paths. Option strings such as
 * "a=1;b=2" come from the source's GetValue, are split into a dictionary and converted with a
 * default for missing or malformed text; whole values go through the source's typed getters
 * instead. Both paths read the shared remoteConfig pointer, which InitRoutine sets and may swap
 * for the packaged table. The typed fields hold starting values until ParseConfig fills them, so
 * readers should wait for ready() or the broadcast.
 */
#include "ads/config/AdConfig.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "ads/config/DefaultConfig.h"
#include "ads/config/RemoteConfigMode.h"
#include "platform/core/Messenger.h"
#include "platform/core/MessengerMessages.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

// The result points into the caller's buffer, so it must not outlive that text; input of blanks
// alone gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Drops a leading "+", which from_chars does not take; "+-5" keeps its "+" and so stays unparsable.
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// A decimal integer with an optional sign and blanks around it; none for anything else or an overflow.
std::optional<int> ParseInt(std::string_view text) {
    text = WithoutPlus(TrimBlanks(text));
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12px" and "1.5"; " +12 " passes as 12.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A finite decimal fraction with an optional sign and blanks around it.
std::optional<double> ParseDouble(std::string_view text) {
    text = WithoutPlus(TrimBlanks(text));
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which the finite check turns away.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "On" only for exactly 1.
bool OnFlag(const OptionDict& opts, const std::string& key) {
    // "2" parses but is not 1, and "true" does not parse and falls back to 0, so both read as off.
    return AdConfig::GetOptAsInt(opts, key, 0) == 1;
}

const char* ModeName(RemoteMode mode) {
    switch (mode) {
        case RemoteMode::Local:
            return "Local";
        case RemoteMode::Engine:
            return "Engine";
        case RemoteMode::Firebase:
            return "Firebase";
        default:
            return "Undefine";
    }
}

}  // namespace

void AdConfig::Init(Remotes remotes) {
    if (isInit) return;
    SetDefaultValue();
    availableRemotes = std::move(remotes);
    // Raised before the routine starts, so that a repeated call cannot start a second one while
    // the first still waits for its source.
    isInit = true;
    StartRoutine(InitRoutine());
}

void AdConfig::SetDefaultValue() {
    showBanner = false;
    showInterstitial = false;
    showRewardedVideo = false;
    showRectangle = false;
    video_menu = 10;
    show_interval = 3;
    show_delay = 0;
}

// Asks the source itself, so unlike ready() it can be true before parsing has finished, which
// ParseConfig's own lookups need.
bool AdConfig::RemoteConfigReady() const {
    return remoteConfig && remoteConfig->Ready();
}

bool AdConfig::IsMediationOpen() const {
    return mediation == MEDIATION_ADMOB || mediation2 == MEDIATION_ADMOB;
}

engine::Routine AdConfig::InitRoutine() {
    co_await engine::NextFrame();  // a delayed step: listeners added in the same frame still hear "ready"
    PzLog::Info("Init...AdConfig...");
    SelectConfiguredSource();
    // Still null means no source matched; the packaged table is then used at once, without the ten
    // waits.
    if (!remoteConfig) {
        PzLog::Info("Init...AdConfig, remoteConfig is empty, set local config.");
        remoteConfig = std::make_shared<DefaultConfig>();
    }
    remoteConfig->Init();
    int waits = 0;
    while (!remoteConfig->Ready()) {
        PzLog::Info("Init...AdConfig, remoteConfig not ready.");
        co_await engine::Wait(1.f);
        // The counter only grows, so this matches once, after the tenth one-second wait, when
        // waits is 9 before the increment. If the packaged table cannot load either, the loop
        // keeps polling the current source with no further fallback.
        if (waits++ == kWaitsBeforeLocal - 1) {
            auto local = std::make_shared<DefaultConfig>();
            local->Init();
            if (local->Ready()) {
                remoteConfig = std::move(local);
                PzLog::Info("Init...AdConfig, local config ready.");
            }
        }
    }
    // Parsing must come before ready_ and the broadcast, since listeners may read the typed fields
    // as soon as the message arrives. It must also follow the loop above: with a source that is
    // not ready, GetOpts gives empty dictionaries and the fields would take their defaults.
    ParseConfig();
    PzLog::Info(std::string("Init...AdConfig, ready, mode: ") + ModeName(remoteConfig->GetMode()));
    ready_ = true;
    Messenger::Broadcast<>(MESSAGE_ADCONFIG_READY);
}

// Takes the first source whose mode matches and skips null entries. Without a match remoteConfig
// is left as it was.
void AdConfig::SelectConfiguredSource() {
    if (!availableRemotes) return;
    const RemoteMode wanted = RemoteConfigMode::Get();
    for (const auto& remote : *availableRemotes)
        if (remote && remote->GetMode() == wanted) {
            remoteConfig = remote;
            return;
        }
}

// Appends the names whose value is a nonzero integer: "a=1;b=0;c=x" adds only a. The target is not
// cleared, so a second parse would repeat names.
void AdConfig::ParseProviderList(const std::string& key, std::vector<std::string>& into) const {
    for (const auto& [name, value] : GetOpts(key))
        if (ParseInt(value).value_or(0) != 0) into.push_back(name);
}

void AdConfig::ParseConfig() {
    ParseProviderList("ad_provider", providers);
    ParseProviderList("adm_provider", mediation_providers);
    ParseProviderList("ad_break", adBreaks);

    const OptionDict app = GetOpts("app_opts");
    force_redirect = GetOptAsInt(app, "force_redirect", 0);
    redirect_url = GetOptAsString(app, "redirect_url", "");
    adSwitchMenu = OnFlag(app, "switch_menu");
    adAfterRate = OnFlag(app, "ad_after_rate");
    adResume = GetOptAsInt(app, "resume_ad", 0);

    const OptionDict ad = GetOpts("ad_opts");
    showBanner = OnFlag(ad, "banner_on");
    showInterstitial = OnFlag(ad, "full_on");
    showRewardedVideo = OnFlag(ad, "rewardedvideo_on");
    showRVInti = OnFlag(ad, "rvfull_on");
    showRectangle = OnFlag(ad, "rect_on");
    skip_version = GetOptAsString(ad, "skip_version", "");
    // The field's present value serves as the default, so a missing or malformed option leaves it
    // unchanged.
    retry_times = GetOptAsInt(ad, "retry_times", retry_times);
    retry_interval = GetOptAsInt(ad, "retry_interval", retry_interval);
    mediation = GetOptAsInt(ad, "mediation", 0);
    mediation2 = GetOptAsInt(ad, "mediation2", 0);
    bannerType = GetOptAsInt(ad, "banner_type", 0);

    const OptionDict full = GetOpts("full_opts_extra");
    video_menu = GetOptAsInt(full, "video_menu", 10);
    show_delay = GetOptAsInt(full, "delay", 0);
    show_interval = GetOptAsInt(full, "times", 0);
    show_cd = GetOptAsInt(full, "cd", 0);
    full_mode = GetOptAsInt(full, "full_mode", 0);

    forChildAge = GetOptAsInt(GetOpts("age_opts"), "forchild", 18);
}

// Fetches and splits the string anew on every call, so keep the dictionary when reading several
// options of one key, as ParseConfig does.
OptionDict AdConfig::GetOpts(const std::string& key) const {
    if (!RemoteConfigReady()) return {};
    return ParserParams2Dict(remoteConfig->GetValue(key));
}

int AdConfig::GetOptAsInt(const OptionDict* opts, const std::string& key, int defaultValue) {
    const std::string* text = opts ? opts->Find(key) : nullptr;
    return text ? ParseInt(*text).value_or(defaultValue) : defaultValue;
}

std::string AdConfig::GetOptAsString(const OptionDict* opts, const std::string& key,
                                     const std::string& defaultValue) {
    // A key present with an empty value gives the empty string, not the default.
    const std::string* text = opts ? opts->Find(key) : nullptr;
    return text ? *text : defaultValue;
}

double AdConfig::GetOptAsDoublt(const OptionDict* opts, const std::string& key, int defaultValue) {
    const std::string* text = opts ? opts->Find(key) : nullptr;
    return text ? ParseDouble(*text).value_or(double(defaultValue)) : double(defaultValue);
}

// Splits at ";" and then at the first "=", so a value may itself hold "=": "u=x=y;n=2;;=5" gives u
// the value "x=y" and n the value "2". Pieces without "=" or with an empty name are dropped.
// Blanks are kept, so "a=1; b=2" stores the second name as " b".
OptionDict AdConfig::ParserParams2Dict(const std::string& text) {
    OptionDict dict;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view piece(text.data() + start, end - start);
        const std::size_t equals = piece.find('=');
        if (equals != std::string_view::npos && equals > 0)
            dict.Set(std::string(piece.substr(0, equals)), std::string(piece.substr(equals + 1)));
        start = end + 1;
    }
    return dict;
}

// Keeps pairs in text order, repeated names included. Unlike ParserParams2Dict it drops "a=b=c"
// altogether but keeps "=5" with an empty name.
std::vector<std::pair<std::string, std::string>> AdConfig::ParserParams(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view piece(text.data() + start, end - start);
        const std::size_t equals = piece.find('=');
        // Exactly two parts: one "=" and no other.
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos)
            pairs.emplace_back(std::string(piece.substr(0, equals)), std::string(piece.substr(equals + 1)));
        start = end + 1;
    }
    return pairs;
}

double AdConfig::DoubleValue(const std::string& key, double defaultValue) const {
    if (!RemoteConfigReady()) return defaultValue;
    auto read = remoteConfig->DoubleValue(key);
    if (read.ok()) return read.value;
    PzLog::Warning("get DoubleValue failed:" + read.failure);
    return defaultValue;
}

// The bounds sit one beyond the int range because truncation brings 2147483647.5 back to
// 2147483647, while 2147483648 is refused. NaN fails both comparisons and so gives the default
// too.
int AdConfig::IntVal(const std::string& key, int defaultValue) const {
    const double value = DoubleValue(key, double(defaultValue));
    // Truncated toward zero; a value beyond int answers the default rather than overflowing.
    if (!(value > double(std::numeric_limits<int>::min()) - 1 &&
          value < double(std::numeric_limits<int>::max()) + 1))
        return defaultValue;
    return int(value);
}

bool AdConfig::BoolValue(const std::string& key, bool defaultValue) const {
    if (!RemoteConfigReady()) return defaultValue;
    auto read = remoteConfig->BoolValue(key);
    if (read.ok()) return read.value;
    PzLog::Warning("get BoolValue failed:" + read.failure);
    return defaultValue;
}

std::string AdConfig::StringValue(const std::string& key, const std::string& defaultValue) const {
    if (!RemoteConfigReady()) return defaultValue;
    auto read = remoteConfig->StringValue(key);
    if (read.ok()) return read.value;
    PzLog::Warning("get StringValue failed:" + read.failure);
    return defaultValue;
}

}  // namespace pz
