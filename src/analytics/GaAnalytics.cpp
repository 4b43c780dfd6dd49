/*
 * Translates the game's analytics calls into GameAnalytics design, progression and business
 * events. Structured events are flattened into one colon-joined id, while levels and purchases
 * keep separate fields. The methods test for a service but not for isReady, so calls made before
 * Init are forwarded too, not held back. Without a service they send nothing, though Init still
 * sets isReady.
 */
#include "analytics/GaAnalytics.h"

#include <cmath>

#include "analytics/AnalyticsManager.h"
#include "analytics/DesktopAnalyticsServices.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

constexpr std::size_t kMaxDesignValues = 4;

std::shared_ptr<GameAnalyticsService> AppService() {
    auto* services = DesktopAnalyticsServices::Current();
    return services ? services->gameAnalytics : nullptr;
}

}  // namespace

GaAnalytics::GaAnalytics() : GaAnalytics(AppService()) {}

GaAnalytics::GaAnalytics(std::shared_ptr<GameAnalyticsService> service) : service_(std::move(service)) {}

void GaAnalytics::Init() {
    if (service_) service_->Initialize();
    isReady = true;
}

void GaAnalytics::StartLevel(const std::string& level01, const std::string& level02) {
    if (service_)
        service_->AddProgressionEvent(GameAnalyticsService::ProgressionStatus::Start, level01, level02,
                                      std::nullopt);
}

void GaAnalytics::FinishLevel(const std::string& level01, const std::string& level02, int score) {
    if (service_)
        service_->AddProgressionEvent(GameAnalyticsService::ProgressionStatus::Complete, level01, level02,
                                      score);
}

// Passing no score keeps this apart from a finish with a score of 0.
void GaAnalytics::FinishLevel(const std::string& level01, const std::string& level02) {
    if (service_)
        service_->AddProgressionEvent(GameAnalyticsService::ProgressionStatus::Complete, level01, level02,
                                      std::nullopt);
}

void GaAnalytics::FailLevel(const std::string& level01, const std::string& level02) {
    if (service_)
        service_->AddProgressionEvent(GameAnalyticsService::ProgressionStatus::Fail, level01, level02,
                                      std::nullopt);
}

void GaAnalytics::OnEvent(const std::string& name) {
    if (service_) service_->AddDesignEvent(name);
}

void GaAnalytics::OnEvent(const std::string& name, float value) {
    if (service_) service_->AddDesignEvent(name, value);
}

// Only the values enter the id; the keys are dropped, so the order of `values` decides what each
// position means.
void GaAnalytics::OnEvent(const std::string& name, const EventParams& values) {
    std::string id = name;
    std::size_t used = 0;
    for (const auto& [key, value] : values) {
        if (value.empty()) continue;
        // The counter is compared before it grows, and empty values were skipped above without
        // using a place. With values a, "", b, c, d, e the id gets ":a:b:c:d", and the loop stops
        // at e, when the counter is 4.
        if (used++ == kMaxDesignValues) break;
        id += ":" + value;
    }
    PzLog::Debug("GA OnEvent:" + id, AnalyticsManager::Tag);
    if (service_) service_->AddDesignEvent(id);
}

void GaAnalytics::OnAdEvent(const std::string& adForm, const std::string& adAction,
                            const std::string& adType) {
    if (service_) service_->AddDesignEvent(adForm + ":" + adAction + ":" + adType);
}

void GaAnalytics::OnRecommendEvent(const std::string& name, const std::string& value) {
    if (service_) service_->AddDesignEvent(name + ":" + value);
}

void GaAnalytics::OnBusinessEvent(const std::string& itemId, const std::string& currency, int /*amount*/,
                                  float price, const std::string& receipt) {
    // The service takes a whole number of hundredths. Rounding matters because 19.99f is slightly
    // below 19.99: times 100 it is about 1998.99998, which lround makes 1999 and a plain cast
    // would make 1998.
    const int cents = static_cast<int>(std::lround(double(price) * 100.0));
    if (service_)
        service_->AddBusinessEventGooglePlay(currency, cents, itemId, itemId, "GooglePlay", receipt);
}

void GaAnalytics::SetCustomDimension01(const std::string& s) {
    if (service_) service_->SetCustomDimension(1, s);
}

void GaAnalytics::SetCustomDimension02(const std::string& s) {
    if (service_) service_->SetCustomDimension(2, s);
}

void GaAnalytics::SetCustomDimension03(const std::string& s) {
    if (service_) service_->SetCustomDimension(3, s);
}

}  // namespace pz
