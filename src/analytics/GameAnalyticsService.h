/*
 * Abstract interface through which GaAnalytics sends its events, so that the provider does not
 * depend on where they end up.
 */
#pragma once
// What the game asks of the GameAnalytics service.

#include <optional>
#include <string>

namespace pz {

class GameAnalyticsService {
  public:
    enum class ProgressionStatus { Start, Complete, Fail };

    virtual ~GameAnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual void AddDesignEvent(const std::string& eventId) = 0;
    virtual void AddDesignEvent(const std::string& eventId, float value) = 0;
    // The score is optional: GaAnalytics gives one only for a finish that has it, never for a
    // start or a fail.
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02, std::optional<int> score) = 0;
    // GaAnalytics passes the amount in hundredths, so a price of 4.99 arrives as 499.
    virtual void AddBusinessEventGooglePlay(const std::string& currency, int amount,
                                            const std::string& itemType, const std::string& itemId,
                                            const std::string& cartType, const std::string& receipt) = 0;
    // slot 1, 2 or 3
    virtual void SetCustomDimension(int slot, const std::string& dimension) = 0;
};

}  // namespace pz
