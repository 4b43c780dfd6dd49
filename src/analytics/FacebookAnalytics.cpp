/*
 * Passes app events to the Facebook service and holds back number events until that service is up.
 * Init leads to Activate, either at once or from the service's answer, and Activate opens the gate
 * (isReady) and empties the cache. Without a service, Init and the event methods do nothing.
 */
#include "analytics/FacebookAnalytics.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/DesktopAnalyticsServices.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

std::shared_ptr<FacebookAppEventsService> AppService() {
    auto* services = DesktopAnalyticsServices::Current();
    return services ? services->facebook : nullptr;
}

bool HasColon(const std::string& name) {
    return name.find(':') != std::string::npos;
}

}  // namespace

FacebookAnalytics::FacebookAnalytics() : FacebookAnalytics(AppService()) {}

FacebookAnalytics::FacebookAnalytics(std::shared_ptr<FacebookAppEventsService> service)
    : service_(std::move(service)), self_(std::make_shared<FacebookAnalytics*>(this)) {}

FacebookAnalytics::~FacebookAnalytics() {
    *self_ = nullptr;
}

void FacebookAnalytics::Init() {
    if (!service_) return;
    if (service_->IsInitialized()) {
        Activate();
        return;
    }
    // The callback holds a weak reference to self_ instead of `this`, because the answer may come
    // after the provider is destroyed.
    std::weak_ptr<FacebookAnalytics*> weak = self_;
    service_->Init([weak](bool initialized) {
        const auto self = weak.lock();
        if (!self || !*self) return;
        PzLog::Info(std::string("FB.IsInitialized : ") + (initialized ? "True" : "False"),
                    AnalyticsManager::Tag);
        // On failure isReady stays false, so number events go on being cached and a later
        // successful Init can still send them.
        if (!initialized) {
            PzLog::Warning("Failed to Initialize the Facebook SDK", AnalyticsManager::Tag);
            return;
        }
        (*self)->Activate();
    });
}

void FacebookAnalytics::Activate() {
    service_->ActivateApp();
    isReady = true;
    ReSendCacheEvent();
}

void FacebookAnalytics::ReSendCacheEvent() {
    PzLog::Debug("FB ReSendCacheEvent...", AnalyticsManager::Tag);
    // The list is taken out of cache_ before the first send, so a second Activate does not send
    // the same events again.
    const auto cached = std::move(cache_);
    cache_.clear();
    for (const auto& [name, value] : cached) {
        PzLog::Debug("FB ReSend:" + name, AnalyticsManager::Tag);
        service_->LogAppEvent(name, value, {});
    }
}

void FacebookAnalytics::OnEvent(const std::string& name) {
    OnEvent(name, 0.f);
}

void FacebookAnalytics::OnEvent(const std::string& name, float value) {
    // Names with a colon are refused before the cache, so they are not sent later either.
    if (HasColon(name) || !service_) return;
    if (!isReady) {
        PzLog::Debug("FB AddCacheEvent:" + name, AnalyticsManager::Tag);
        cache_.emplace_back(name, value);
        return;
    }
    service_->LogAppEvent(name, value, {});
}

void FacebookAnalytics::OnEvent(const std::string& name, const EventParams& values) {
    if (HasColon(name) || !isReady || values.empty() || !service_) return;
    service_->LogAppEvent(name, 0.f, values);
}

}  // namespace pz
