/*
 * Forwards events to the Firebase service once Init has opened the gate, which it does only if the
 * dependency check passed. Plain events go through Sends, which also refuses names with a colon;
 * ad, recommend and purchase events check just the gate and the service. Nothing is cached, so an
 * event that arrives before Init is dropped.
 */
#include "analytics/FirebaseAnalytics.h"

#include <fmt/format.h>

#include "analytics/DesktopAnalyticsServices.h"

namespace pz {
namespace {

std::shared_ptr<FirebaseAnalyticsService> AppService() {
    auto* services = DesktopAnalyticsServices::Current();
    return services ? services->firebase : nullptr;
}

bool HasColon(const std::string& name) {
    return name.find(':') != std::string::npos;
}

}  // namespace

FirebaseAnalytics::FirebaseAnalytics(bool available) : FirebaseAnalytics(AppService(), available) {}

FirebaseAnalytics::FirebaseAnalytics(std::shared_ptr<FirebaseAnalyticsService> service, bool available)
    : service_(std::move(service)), available_(available) {}

void FirebaseAnalytics::Init() {
    isReady = available_;
}

bool FirebaseAnalytics::Sends(const std::string& name) const {
    return isReady && service_ && !HasColon(name);
}

void FirebaseAnalytics::OnEvent(const std::string& name) {
    if (Sends(name)) service_->LogEvent(name);
}

void FirebaseAnalytics::OnEvent(const std::string& name, float value) {
    // The event name doubles as the parameter name, so ("score", 5) is logged as event "score"
    // with parameter score = 5.
    if (Sends(name)) service_->LogEvent(name, name, double(value));
}

void FirebaseAnalytics::OnEvent(const std::string& name, const EventParams& values) {
    if (Sends(name)) service_->LogEvent(name, values);
}

void FirebaseAnalytics::OnAdEvent(const std::string& adForm, const std::string& adAction,
                                  const std::string& adType) {
    // The form is the event and the action its parameter: "ADBanner", "Open", "x" logs ADBanner
    // with Open = x, which avoids a colon-joined name.
    if (isReady && service_) service_->LogEvent(adForm, EventParams{{adAction, adType}});
}

void FirebaseAnalytics::OnRecommendEvent(const std::string& name, const std::string& value) {
    if (isReady && service_) service_->LogEvent(name, EventParams{{name, value}});
}

void FirebaseAnalytics::OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount,
                                        float price, const std::string& /*receipt*/) {
    if (!isReady || !service_) return;
    EventParams parameters;
    if (!itemId.empty()) parameters.emplace_back("itemId", itemId);
    if (!currency.empty()) parameters.emplace_back("currency", currency);
    parameters.emplace_back("amount", std::to_string(amount));
    // Formatting the float itself gives its shortest text, "0.99" for 0.99f; widening it to double
    // first would bring out extra digits.
    parameters.emplace_back("price", fmt::format("{}", price));
    service_->LogEvent("purchase", parameters);
}

}  // namespace pz
