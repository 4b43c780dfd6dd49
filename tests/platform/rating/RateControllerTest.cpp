// The rating prompt's counter and the store page, the age gate's stored age and the consent record,
// each on the real preference store.
#include "platform/rating/RateController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PrefsStore.h"
#include "engine/platform/PlatformServices.h"
#include "platform/ConfigWorld.h"
#include "platform/core/LogLines.h"
#include "platform/rating/AgeGateController.h"
#include "platform/rating/DataGDPRConfirm.h"
#include "store/PzPlayerPrefs.h"
#include "support/TempDir.h"

using pz::AgeGateController;
using pz::DataGDPRConfirm;
using pz::RateController;

namespace {

// Runs the controllers on the preference store of a test app and sends opened pages to a text file
// in a temporary folder. Tests set the options through Configure(), call a controller, then check
// its answers, the stored JSON, the opened addresses and the warnings.
struct RatingWorld : ::testing::Test, testing_support::ConfigWorld {
    testing_support::TempDir dir;
    testing_support::LogLines log;

    // The members are built before this body runs, so the temporary folder already exists when its
    // path is used.
    RatingWorld() { app.Service<engine::PlatformServices>().SetOpenedUrlLog(dir / "urls.txt"); }

    // Both option strings are set before the configuration is declared ready, so no reader can see
    // a ready configuration without them.
    void Configure(const std::string& appOpts, const std::string& ageOpts = "forchild=13") {
        config->values["app_opts"] = appOpts;
        config->values["age_opts"] = ageOpts;
        MakeConfigReady();
    }
    // Returns the whole file, one line per opened page. If nothing was opened and the file does
    // not exist, the result is empty.
    std::string OpenedUrls() const {
        std::ifstream in(dir / "urls.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The raw stored JSON, read past the controller, so a test sees what was really saved and not
    // just the values in memory.
    static std::string Stored() { return data::PzPlayerPrefs::GetString(RateController::kSaveKey, ""); }
    int Warnings(std::string_view text) const {
        int n = 0;
        for (const auto& line : log.At(engine::LogLevel::Warning)) n += line.find(text) != std::string::npos;
        return n;
    }
};

// Every call can move the counter, so an answer depends on the requests before it and the order of
// the vector matters.
std::vector<bool> Answers(RateController& rate, int calls) {
    std::vector<bool> answers;
    for (int i = 0; i < calls; ++i) answers.push_back(rate.IsShowRate());
    return answers;
}

}  // namespace

// With rate_pop=3 the third and sixth requests are answered yes. Zero, negative and missing values
// never give a yes, but the count still reaches 6.
TEST_F(RatingWorld, ThePromptComesOnEveryRatePopthRequestAndEveryRequestIsCounted) {
    struct Case {
        const char* appOpts;
        std::vector<bool> answers;
    } cases[] = {
        {"rate_pop=2", {false, true, false, true, false, true}},
        {"rate_pop=3", {false, false, true, false, false, true}},
        {"rate_pop=1", {true, true, true, true, true, true}},
        {"rate_pop=0", {false, false, false, false, false, false}},
        {"rate_pop=-2", {false, false, false, false, false, false}},
        {"ad_after_rate=1", {false, false, false, false, false, false}},  // missing: 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appOpts);
        // A new app and configuration for each case let the count start from zero. The controller
        // is fetched after both exist, so it belongs to this case.
        engine::App each(testing_support::FixedClock());
        ConfigWorld world;
        world.config->values["app_opts"] = c.appOpts;
        world.MakeConfigReady();
        RateController& rate = *RateController::Instance();
        EXPECT_EQ(Answers(rate, 6), c.answers);
        EXPECT_EQ(rate.saveData.askedRateTime, 6);
        EXPECT_EQ(Stored(), R"({"askedRateTime":6,"isRated":false})");
    }
}

// The first request is refused for want of a configuration but raises the count to 1. The next
// makes it 2, which rate_pop=2 answers with yes.
TEST_F(RatingWorld, ARequestBeforeTheConfigurationIsReadyIsRefusedButCounted) {
    RateController& rate = *RateController::Instance();
    EXPECT_FALSE(rate.IsShowRate());
    Configure("rate_pop=2");
    EXPECT_TRUE(rate.IsShowRate()) << "the second request";
    EXPECT_EQ(rate.saveData.askedRateTime, 2);
}

TEST_F(RatingWorld, AnyRatingCountsAsRatedAndOnlyFiveStarsOpenTheStorePage) {
    Configure("rate_pop=1;ad_after_rate=1");
    RateController& rate = *RateController::Instance();
    rate.Rate(3, "");
    EXPECT_TRUE(rate.rated());
    EXPECT_EQ(OpenedUrls(), "");
    // rate_pop=1 would say yes to any unrated player, so the refusal here comes from the rating
    // alone.
    EXPECT_FALSE(rate.IsShowRate());
    EXPECT_EQ(rate.saveData.askedRateTime, 0) << "a rated player's requests are not counted";
    EXPECT_EQ(Stored(), R"({"askedRateTime":0,"isRated":true})");

    // Clears the flag left by the three-star rating; otherwise the check after the five stars
    // would pass without Rate doing anything.
    rate.SetRated(false);
    rate.Rate(5, "");
    EXPECT_TRUE(rate.rated());
    // Comparing the full text also proves that the page was opened exactly once.
    EXPECT_EQ(OpenedUrls(),
              "https://play.google.com/store/apps/details?id=" + std::string(SOLITAIRE_APP_ID) + "\n");
    EXPECT_TRUE(RateController::IsRatePass(5));
    EXPECT_FALSE(RateController::IsRatePass(4));
}

// A negative count, a count of the wrong type, cut-off JSON and a number beyond an int each fall
// back to 0 with one warning. A sound record keeps its values and logs none.
TEST_F(RatingWorld, AStoredRecordIsReadBackAndADamagedOneGivesTheSoundCountWithOneLine) {
    struct Case {
        const char* stored;
        int asked;
        bool rated;
        int warnings;
    } cases[] = {
        {R"({"askedRateTime":4,"isRated":false})", 4, false, 0},
        {R"({"askedRateTime":-7,"isRated":false})", 0, false, 1},
        {R"({"askedRateTime":2,"isRated":true})", 2, true, 0},
        {R"({"askedRateTime":"lots"})", 0, false, 1},
        {R"({"askedRateTime":4,)", 0, false, 1},
        {R"({"askedRateTime":99999999999})", 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::App each(testing_support::FixedClock());
        testing_support::LogLines lines;
        // Stored before this app's first Instance() call, so the controller finds the record when
        // it loads.
        data::PzPlayerPrefs::SaveString(RateController::kSaveKey, c.stored);
        const RateController& rate = *RateController::Instance();
        EXPECT_EQ(rate.saveData.askedRateTime, c.asked);
        EXPECT_EQ(rate.rated(), c.rated);
        EXPECT_EQ(lines.At(engine::LogLevel::Warning).size(), std::size_t(c.warnings));
    }
}

// The stored count is the largest int. Adding one would overflow, so two further requests must
// leave it unchanged.
TEST_F(RatingWorld, ACountAtTheTopOfTheRangeStaysThereInsteadOfTurningNegative) {
    data::PzPlayerPrefs::SaveString(RateController::kSaveKey,
                                    R"({"askedRateTime":2147483647,"isRated":false})");
    Configure("rate_pop=2");
    RateController& rate = *RateController::Instance();
    static_cast<void>(rate.IsShowRate());
    static_cast<void>(rate.IsShowRate());
    EXPECT_EQ(rate.saveData.askedRateTime, std::numeric_limits<int>::max());
}

// With forchild=13, age 12 is a child and 13 is not. Age 0 means none is known: the gate is on,
// but ads are not treated as for a child. Stored values outside 0 to 120 read as 0.
TEST_F(RatingWorld, TheStoredAgeDecidesTheGateAndChildAdsAndNoAgeIsOnlyEverAnAgeFromZeroTo120) {
    Configure("rate_pop=0", "forchild=13");
    struct Case {
        int stored;
        int age;
        bool gateOn;
        bool child;
        int warnings;
    } cases[] = {
        {0, 0, true, false, 0},    {12, 12, false, true, 0}, {13, 13, false, false, 0},
        {99, 99, false, false, 0}, {-1, 0, true, false, 1},  {500, 0, true, false, 1},
    };
    AgeGateController& gate = *AgeGateController::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        log.Clear();
        // Written straight to the preferences, past the check in SetUserAge, to imitate a bad
        // value already stored. The three reads below may log one warning between them.
        app.prefs().SetInt(AgeGateController::Prefs_AgeGate_Age, c.stored);
        EXPECT_EQ(gate.GetUserAge(), c.age);
        EXPECT_EQ(gate.AgeGateOn(), c.gateOn);
        EXPECT_EQ(gate.IsADForChild(), c.child);
        EXPECT_EQ(Warnings("is no age"), c.warnings) << "one line, however often it is read";
    }
    for (const int refused : {-1, 500}) {
        SCOPED_TRACE(refused);
        log.Clear();
        // A valid age comes first, so that a refused one can be seen to leave it in place and not
        // reset it to 0.
        gate.SetUserAge(30);
        gate.SetUserAge(refused);
        EXPECT_EQ(gate.GetUserAge(), 30);
        EXPECT_EQ(Warnings("refused"), 1);
    }
}

TEST_F(RatingWorld, TheConsentRecordIsWrittenAtOnceAndEverySetterSaves) {
    {
        // Both apps use the same data folder, and this one is gone before the second starts, so
        // the second can learn the values only from what was saved.
        engine::App first(testing_support::FixedClock(dir / "data"));
        DataGDPRConfirm& consent = *DataGDPRConfirm::Instance();
        EXPECT_TRUE(consent.GetGDPRFirstShow());
        EXPECT_TRUE(consent.GetGDPRAgreeState());
        // Checked before any setter runs: fetching the instance has already written the default
        // record.
        EXPECT_EQ(data::PzPlayerPrefs::GetString("GDPRConfirm", ""), R"({"agree":true,"firstShow":true})");
        consent.SetGDPRFirstShow(false);
        consent.SetGDPRAgreeState(false);
    }
    {
        engine::App second(testing_support::FixedClock(dir / "data"));
        const DataGDPRConfirm& consent = *DataGDPRConfirm::Instance();
        EXPECT_FALSE(consent.GetGDPRFirstShow());
        EXPECT_FALSE(consent.GetGDPRAgreeState());
    }
    engine::App damaged(testing_support::FixedClock());
    // This record has a text where a boolean belongs and lacks its closing brace. Loading falls
    // back to the defaults and writes them over the damaged text.
    data::PzPlayerPrefs::SaveString("GDPRConfirm", R"({"agree":"no")");
    EXPECT_TRUE(DataGDPRConfirm::Instance()->GetGDPRAgreeState());
    EXPECT_EQ(data::PzPlayerPrefs::GetString("GDPRConfirm", ""), R"({"agree":true,"firstShow":true})");
}
