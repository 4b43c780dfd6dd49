#pragma once
// One ad object of the simulated network: its unit id, format, handlers and where it is in its life.
// State changes happen on the main thread; handlers are set on any thread (under the lock) and read
// under it when the worker calls them.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "ads/mobileads/MobileAdsService.h"
#include "ads/sim/AdSimFormat.h"

namespace pz::sim {

class SimAd {
  public:
    enum class State { Idle, Loading, Loaded, Showing, Used, Destroyed };

    SimAd(AdSimFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

    [[nodiscard]] AdSimFormat format() const { return format_; }
    [[nodiscard]] const std::string& unitId() const { return unitId_; }
    [[nodiscard]] State state() const { return state_.load(); }
    void SetState(State state) { state_.store(state); }
    [[nodiscard]] bool destroyed() const { return state() == State::Destroyed; }

    void SetHandlers(FullScreenHandlers handlers) {
        std::lock_guard lock(mutex_);
        full_ = std::move(handlers);
    }
    void SetHandlers(BannerHandlers handlers) {
        std::lock_guard lock(mutex_);
        banner_ = std::move(handlers);
    }
    // A copy of one handler, taken under the lock, so the worker calls it without holding it.
    template <class Member>
    [[nodiscard]] auto FullHandler(Member member) const {
        std::lock_guard lock(mutex_);
        return full_.*member;
    }
    template <class Member>
    [[nodiscard]] auto BannerHandler(Member member) const {
        std::lock_guard lock(mutex_);
        return banner_.*member;
    }

  private:
    const AdSimFormat format_;
    const std::string unitId_;
    std::atomic<State> state_{State::Idle};
    mutable std::mutex mutex_;
    FullScreenHandlers full_;
    BannerHandlers banner_;
};

}  // namespace pz::sim
