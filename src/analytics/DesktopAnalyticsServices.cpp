/*
 * Implements the game's four analytics services for the desktop by turning each event into an
 * `AnalyticsRecord` and appending it to a journal. The service classes differ mainly in how they
 * lay out `params`; `Record` and `ParamsOf` do the shared work of stamping the time and cutting
 * long strings. `DesktopAnalyticsServices` builds one of each over the app's single journal, which
 * they hold by reference, so the journal must outlive them. The Facebook service also needs the
 * app, because it reports itself ready through the main thread's queue.
 */
#include "analytics/DesktopAnalyticsServices.h"

#include <chrono>

#include "analytics/AnalyticsJournal.h"
#include "engine/App.h"
#include "engine/Log.h"

namespace pz {
namespace {

// The time is taken here, when the game reports the event, not when the line is written or posted.
// The record keeps only the `provider` pointer, so it must be a constant such as the `kName` of
// each class.
AnalyticsRecord Record(const char* provider, const std::string& event) {
    AnalyticsRecord record;
    record.provider = provider;
    record.event = AnalyticsRecord::Bounded(event);
    record.timeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return record;
}

// Starts from an explicit object so that no parameters give `{}` and not JSON null. Keys are cut
// as well as values, so two keys that agree up to the cut share one entry and the later value
// stays.
nlohmann::json ParamsOf(const EventParams& params) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : params)
        object[AnalyticsRecord::Bounded(key)] = AnalyticsRecord::Bounded(value);
    return object;
}

// `Fail` leaves the switch for the final return, which also gives a value outside the enum a name.
const char* StatusName(GameAnalyticsService::ProgressionStatus status) {
    switch (status) {
        case GameAnalyticsService::ProgressionStatus::Start:
            return "Start";
        case GameAnalyticsService::ProgressionStatus::Complete:
            return "Complete";
        case GameAnalyticsService::ProgressionStatus::Fail:
            break;
    }
    return "Fail";
}

// Design, progression, business and dimension events all go under one provider name, so `type` in
// `params` is what tells them apart.
class DesktopGameAnalytics : public GameAnalyticsService {
  public:
    explicit DesktopGameAnalytics(AnalyticsJournal& journal) : journal_(journal) {}

    void Initialize() override {}
    void AddDesignEvent(const std::string& eventId) override {
        AnalyticsRecord record = Record(kName, eventId);
        record.params["type"] = "design";
        journal_.Append(std::move(record));
    }
    void AddDesignEvent(const std::string& eventId, float value) override {
        AnalyticsRecord record = Record(kName, eventId);
        record.params["type"] = "design";
        record.params["value"] = value;
        journal_.Append(std::move(record));
    }
    // The status becomes the event's name and the level names go into `params`. A missing score
    // leaves the key out, which keeps "no score" distinct from a score of 0; an empty second level
    // is still written as an empty string.
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02, std::optional<int> score) override {
        AnalyticsRecord record = Record(kName, StatusName(status));
        record.params["type"] = "progression";
        record.params["progression01"] = AnalyticsRecord::Bounded(progression01);
        record.params["progression02"] = AnalyticsRecord::Bounded(progression02);
        if (score) record.params["score"] = *score;
        journal_.Append(std::move(record));
    }
    void AddBusinessEventGooglePlay(const std::string& currency, int amount, const std::string& itemType,
                                    const std::string& itemId, const std::string& cartType,
                                    const std::string& receipt) override {
        AnalyticsRecord record = Record(kName, itemId);
        // Assigning the list replaces the whole object. Each inner pair starts with a string,
        // which makes the JSON library build an object here and not an array. The item id is
        // absent because it is already the event's name.
        record.params = {{"type", "business"},
                         {"currency", AnalyticsRecord::Bounded(currency)},
                         {"amount", amount},
                         {"itemType", AnalyticsRecord::Bounded(itemType)},
                         {"cartType", AnalyticsRecord::Bounded(cartType)},
                         {"receipt", AnalyticsRecord::Bounded(receipt)}};
        journal_.Append(std::move(record));
    }
    // A dimension is journalled as an event of its own at the moment it is set, and is not added
    // to later records. Slot 2 gives the name `customDimension02`.
    void SetCustomDimension(int slot, const std::string& dimension) override {
        AnalyticsRecord record = Record(kName, "customDimension0" + std::to_string(slot));
        record.params["type"] = "dimension";
        record.params["value"] = AnalyticsRecord::Bounded(dimension);
        journal_.Append(std::move(record));
    }

  private:
    static constexpr const char* kName = "gameanalytics";
    AnalyticsJournal& journal_;
};

// The caller's parameter names become the keys of `params` directly, with no `type` beside them.
// An event without parameters keeps the record's default empty object.
class DesktopFirebaseAnalytics : public FirebaseAnalyticsService {
  public:
    explicit DesktopFirebaseAnalytics(AnalyticsJournal& journal) : journal_(journal) {}

    void LogEvent(const std::string& name) override { journal_.Append(Record(kName, name)); }
    void LogEvent(const std::string& name, const std::string& parameterName, double value) override {
        AnalyticsRecord record = Record(kName, name);
        record.params[AnalyticsRecord::Bounded(parameterName)] = value;
        journal_.Append(std::move(record));
    }
    void LogEvent(const std::string& name, const EventParams& parameters) override {
        AnalyticsRecord record = Record(kName, name);
        record.params = ParamsOf(parameters);
        journal_.Append(std::move(record));
    }

  private:
    static constexpr const char* kName = "firebase";
    AnalyticsJournal& journal_;
};

class DesktopFacebookAppEvents : public FacebookAppEventsService {
  public:
    DesktopFacebookAppEvents(engine::App& app, AnalyticsJournal& journal) : app_(app), journal_(journal) {}

    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    // Comes up a frame later, as the phone's service answers from its own thread.
    void Init(Callback<bool> done) override {
        app_.mainThread().Post([this, done = std::move(done)] {
            initialized_ = true;
            if (done) done(true);
        });
    }
    void ActivateApp() override {}
    void LogAppEvent(const std::string& name, float valueToSum, const EventParams& parameters) override {
        AnalyticsRecord record = Record(kName, name);
        record.params["valueToSum"] = valueToSum;
        // Nested one level down, so a parameter the game happens to call `valueToSum` cannot
        // overwrite the number above.
        record.params["parameters"] = ParamsOf(parameters);
        journal_.Append(std::move(record));
    }

  private:
    static constexpr const char* kName = "facebook";
    engine::App& app_;
    AnalyticsJournal& journal_;
    bool initialized_ = false;
};

class DesktopAppsFlyer : public AppsFlyerService {
  public:
    explicit DesktopAppsFlyer(AnalyticsJournal& journal) : journal_(journal) {}

    // Only whether a key was given is remembered, not the key itself. `InitSDK` has to come before
    // `StartSDK`, or the start logs that there is no key.
    void InitSDK(const std::string& devKey, const std::string& /*appId*/) override {
        hasKey_ = !devKey.empty();
    }
    void SetIsDebug(bool debug) override { debug_ = debug; }
    void StartSDK() override {
        if (!hasKey_)
            engine::Log::Info("AppsFlyer: no developer key in the settings; events are kept locally");
    }
    // Does not look at `hasKey_`: events reach the journal with or without a key, and even before
    // `StartSDK`.
    void SendEvent(const std::string& name, const EventParams& attributes) override {
        AnalyticsRecord record = Record(kName, name);
        record.params = ParamsOf(attributes);
        journal_.Append(std::move(record));
    }

  private:
    static constexpr const char* kName = "appsflyer";
    AnalyticsJournal& journal_;
    bool hasKey_ = false;
    bool debug_ = false;
};

}  // namespace

DesktopAnalyticsServices::DesktopAnalyticsServices(engine::App& app) {
    AnalyticsJournal& journal = app.Service<AnalyticsJournal>();
    gameAnalytics = std::make_shared<DesktopGameAnalytics>(journal);
    firebase = std::make_shared<DesktopFirebaseAnalytics>(journal);
    facebook = std::make_shared<DesktopFacebookAppEvents>(app, journal);
    appsFlyer = std::make_shared<DesktopAppsFlyer>(journal);
}

// Null when no app is current, so callers must check the result before using it.
DesktopAnalyticsServices* DesktopAnalyticsServices::Current() {
    engine::App* app = engine::App::Current();
    return app ? &app->Service<DesktopAnalyticsServices>() : nullptr;
}

}  // namespace pz
