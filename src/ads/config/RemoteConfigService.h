#pragma once
// The calls the Firebase source makes on a remote-config service: defaults, a fetch with a cache
// expiry, the last fetch's status (with throttling and its end time), activation, and the key set
// with typed values. Every completion runs on the main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/config/ValueResult.h"

namespace pz {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class TaskState { Completed, Faulted, Canceled };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::int64_t fetchTime = 0;         // seconds since the epoch (local clock) of the last good fetch
    std::int64_t throttledEndTime = 0;  // no fetch reaches the server before this
};

// One value as the service holds it: always a text, read as a boolean or a number on demand.
struct ConfigValue {
    std::string text;

    [[nodiscard]] const std::string& StringValue() const { return text; }
    [[nodiscard]] ValueResult<bool> BooleanValue() const;
    [[nodiscard]] ValueResult<double> DoubleValue() const;
};

class RemoteConfigService {
  public:
    using Map = std::map<std::string, std::string>;

    virtual ~RemoteConfigService() = default;
    virtual void SetDefaultsAsync(Map defaults, std::function<void()> done) = 0;
    // Answers from the cache while the last good fetch is younger than `cacheExpiration`.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskState)> done) = 0;
    // Makes the fetched values the active ones; true when that changed anything.
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    [[nodiscard]] virtual ConfigInfo Info() const = 0;
    // Keys of the active values and the defaults.
    [[nodiscard]] virtual std::vector<std::string> Keys() const = 0;
    // The active value, else the default, else an empty text.
    [[nodiscard]] virtual ConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace pz
