// The pop-ups' own logic on the packaged templates: the statistics texts for every stored value a
// damaged record can hold, the rating prompt handing over to the win dialog however it closes, and a
// panel that shrinks to fit a turned screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "screens/ScreenComponents.h"
#include "screens/UIControl.h"
#include "screens/dialogs/DialogServices.h"
#include "screens/dialogs/FitInParent.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/UIFloatDialog.h"
#include "screens/dialogs/UITipRate.h"
#include "screens/dialogs/UITipStatistics.h"

using namespace screens;

namespace {

constexpr float kFrame = 1.f / 60.f;

class LogLines {
  public:
    LogLines()
        : id_(engine::Log::AddSink(
              [this](engine::LogLevel, std::string_view text) { lines_.emplace_back(text); })) {}
    ~LogLines() { engine::Log::RemoveSink(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    [[nodiscard]] int Count(std::string_view text) const {
        int n = 0;
        for (const auto& line : lines_)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

  private:
    int id_;
    std::vector<std::string> lines_;
};

struct StatCase {
    const char* name;
    std::string shown;
    bool logged;
};

TEST(StatisticsText, EveryStoredValueShowsSaneTextAndOnlyImpossibleOnesAreLogged) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto check = [](const StatCase& c, const std::function<std::string()>& format) {
        SCOPED_TRACE(c.name);
        LogLines log;
        EXPECT_EQ(format(), c.shown);
        EXPECT_EQ(log.Count(std::string("stored ") + c.name + " out of range"), c.logged ? 1 : 0);
    };
    using S = UITipStatistics;
    for (auto [value, c] : std::vector<std::pair<int, StatCase>>{{0, {"count zero", "0", false}},
                                                                 {42, {"count", "42", false}},
                                                                 {-3, {"count negative", "0", true}}})
        check(c, [&, value = value, name = c.name] { return S::CountText(value, name); });
    for (auto [value, c] :
         std::vector<std::pair<double, StatCase>>{{0, {"ratio none", "0%", false}},
                                                  {1, {"ratio all", "100%", false}},
                                                  {0.12, {"ratio 1 of 8", "12%", false}},
                                                  {0.38, {"ratio 3 of 8", "38%", false}},
                                                  {0.57, {"ratio float noise", "57%", false}},
                                                  {1.5, {"ratio above one", "100%", true}},
                                                  {-0.2, {"ratio negative", "0%", true}},
                                                  {nan, {"ratio nan", "0%", true}},
                                                  {inf, {"ratio inf", "0%", true}}})
        check(c, [&, value = value, name = c.name] { return S::RatioText(value, name); });
    for (auto [value, c] : std::vector<std::pair<int, StatCase>>{{999, {"moves none", "---", false}},
                                                                 {100, {"moves", "100", false}},
                                                                 {-1, {"moves negative", "---", true}},
                                                                 {5000, {"moves past none", "---", true}}})
        check(c, [&, value = value, name = c.name] { return S::BestMovesText(value, name); });
    for (auto [value, c] : std::vector<std::pair<int, StatCase>>{{3599, {"time none", "--:--", false}},
                                                                 {240, {"time", "04:00", false}},
                                                                 {65, {"time padded", "01:05", false}},
                                                                 {3598, {"time longest", "59:58", false}},
                                                                 {3600, {"time past hour", "--:--", true}},
                                                                 {-30, {"time negative", "--:--", true}}})
        check(c, [&, value = value, name = c.name] { return S::BestTimeText(value, name); });
    for (auto [value, c] : std::vector<std::pair<int, StatCase>>{{0, {"score none", "---", false}},
                                                                 {1234, {"score", "1234", false}},
                                                                 {-50, {"score negative", "---", true}}})
        check(c, [&, value = value, name = c.name] { return S::BestScoreText(value, name); });
}

TEST(FitInParent, APanelShrinksToTheRoomAndNeverGrows) {
    EXPECT_FLOAT_EQ(FitInParent::ScaleToFit(600, 900, 680, 1232), 1) << "portrait: fits as laid out";
    EXPECT_FLOAT_EQ(FitInParent::ScaleToFit(600, 900, 1232, 680), 680.f / 900.f) << "landscape: by height";
    EXPECT_FLOAT_EQ(FitInParent::ScaleToFit(600, 400, 300, 1000), 0.5f) << "narrow: by width";
    EXPECT_FLOAT_EQ(FitInParent::ScaleToFit(600, 900, 0, 0), 1) << "no room measured yet";
}

// Records what the prompt asks of the rating controller.
class RecordingServices : public DialogServices {
  public:
    std::vector<int> ratings;
    void Rate(int stars, const std::string&) override { ratings.push_back(stars); }
};

struct RateWorld : ::testing::Test {
    engine::App app;
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    engine::Node* layer = nullptr;

    void SetUp() override {
        ScreenComponents::Register();
        DialogServices::Install(services);
        // The router launches the win dialog; its layers are all it needs here.
        engine::Node& router = app.CreateNode("UIControl");
        for (const char* name : {"Canvas", "CanvasFloat", "CanvasAd"})
            router.CreateChild(name).AddComponent<engine::Canvas>();
        layer = router.Find("CanvasFloat");
        router.AddComponent<UIControl>();
        app.StepFrames(1, kFrame);
    }
    UITipRate* Open() {
        auto* rate = UIDialog::Create<UITipRate>(*layer);
        if (rate) rate->Show(false);
        app.StepFrames(2, kFrame);
        return rate;
    }
};

TEST_F(RateWorld, AStarRatesAndTheCloseButtonRatesNothingAndBothHandOverToTheWinDialog) {
    for (int star : {1, 4, 5}) {
        SCOPED_TRACE(star);
        UITipRate* rate = Open();
        ASSERT_NE(rate, nullptr);
        ASSERT_EQ(rate->mStars.size(), 5u);
        EXPECT_TRUE(rate->init);
        for (const auto& ref : rate->mStars) EXPECT_FALSE(ref.Get()->isOn()) << "every star starts off";
        LogLines log;
        rate->mStars[std::size_t(star - 1)].Get()->SetIsOn(true);
        app.Advance(1, kFrame);
        EXPECT_EQ(log.Count("Starnum: " + std::to_string(star)), 1);
        EXPECT_EQ(services->ratings, std::vector<int>{star});
        // The win dialog is asked for once the prompt has closed.
        EXPECT_EQ(log.Count("template not found: Prefabs/UITipWin"), 1);
        services->ratings.clear();
    }

    UITipRate* rate = Open();
    ASSERT_NE(rate, nullptr);
    int clicked = 0;
    rate->SetClickCallback([&] { ++clicked; });
    LogLines log;
    auto* close = rate->node().FindDeep("CloseDialog")->GetComponent<UIButton>();
    close->Click();
    app.Advance(1, kFrame);
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(services->ratings.empty()) << "closing rates nothing";
    EXPECT_EQ(log.Count("template not found: Prefabs/UITipWin"), 1);
}

}  // namespace
