// The pop-ups' own logic on the packaged templates: the statistics texts for every stored value a
// damaged record can hold, the rating prompt handing over to the win dialog however it closes, a
// panel that shrinks to fit a turned screen, the menu inside the safe area and the options' draw-mode
// notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/ScreenComponents.h"
#include "screens/UIControl.h"
#include "screens/dialogs/DialogServices.h"
#include "screens/dialogs/FitInParent.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/UIFloatDialog.h"
#include "screens/dialogs/UITipGame.h"
#include "screens/dialogs/UITipOption.h"
#include "screens/dialogs/UITipRate.h"
#include "screens/dialogs/UITipStatistics.h"

using namespace screens;

namespace {

// Frame length handed to App::StepFrames and App::Advance. The waits below are app time counted in
// sixtieths of a second, so how fast the machine runs does not change what a test sees.
constexpr float kFrame = 1.f / 60.f;

// Gathers the log lines written while it lives, whatever their level. It must be created before
// the action whose lines are wanted, because earlier lines are not kept.
class LogLines {
  public:
    LogLines()
        : id_(engine::Log::AddSink(
              [this](engine::LogLevel, std::string_view text) { lines_.emplace_back(text); })) {}
    ~LogLines() { engine::Log::RemoveSink(id_); }
    // The sink holds the address of this object and id_ names that one sink. A copy would remove
    // the same sink a second time and would receive no lines of its own.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    // Counts lines holding the text, not occurrences: a line that holds it twice counts once. An
    // expected count of 1 therefore fails on a repeated message as well as on a missing one.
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

// The name is passed to the formatter and must come back in its log line, so "count negative" is
// looked for as "stored count negative out of range".
struct StatCase {
    const char* name;
    std::string shown;
    bool logged;
};

TEST(StatisticsText, EveryStoredValueShowsSaneTextAndOnlyImpossibleOnesAreLogged) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case gets a fresh log, so one case's warning cannot be counted for the next. The
    // formatter has to run before the count is taken, because formatting is what writes the line.
    auto check = [](const StatCase& c, const std::function<std::string()>& format) {
        SCOPED_TRACE(c.name);
        LogLines log;
        EXPECT_EQ(format(), c.shown);
        EXPECT_EQ(log.Count(std::string("stored ") + c.name + " out of range"), c.logged ? 1 : 0);
    };
    using S = UITipStatistics;
    // Zero is a real count and is shown, while a negative one is shown as zero and logged. The
    // lambda copies value and name by init-capture, because before C++20 a structured binding
    // cannot be captured directly.
    for (auto [value, c] : std::vector<std::pair<int, StatCase>>{{0, {"count zero", "0", false}},
                                                                 {42, {"count", "42", false}},
                                                                 {-3, {"count negative", "0", true}}})
        check(c, [&, value = value, name = c.name] { return S::CountText(value, name); });
    // In binary floating point 0.57 * 100 comes to just under 57, so cutting off the decimals
    // would show 56%. Values past an end take that end, but NaN and infinity both show 0%. NaN
    // needs its own care, as it compares false with both bounds.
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
    // 999 is the stored value for no best yet, so it shows dashes without a log line. A value
    // above it shows the same dashes but is logged, which is how a damaged record is told from an
    // empty one.
    for (auto [value, c] : std::vector<std::pair<int, StatCase>>{{999, {"moves none", "---", false}},
                                                                 {100, {"moves", "100", false}},
                                                                 {-1, {"moves negative", "---", true}},
                                                                 {5000, {"moves past none", "---", true}}})
        check(c, [&, value = value, name = c.name] { return S::BestMovesText(value, name); });
    // 3599 stands for no best time, which makes 3598 the longest one shown: 59 * 60 + 58 gives
    // 59:58. Both fields are padded to two digits, so 65 seconds reads 01:05.
    for (auto [value, c] : std::vector<std::pair<int, StatCase>>{{3599, {"time none", "--:--", false}},
                                                                 {240, {"time", "04:00", false}},
                                                                 {65, {"time padded", "01:05", false}},
                                                                 {3598, {"time longest", "59:58", false}},
                                                                 {3600, {"time past hour", "--:--", true}},
                                                                 {-30, {"time negative", "--:--", true}}})
        check(c, [&, value = value, name = c.name] { return S::BestTimeText(value, name); });
    // Here zero is the value for no best score, unlike the plain counts above, where zero is shown
    // as a number.
    for (auto [value, c] : std::vector<std::pair<int, StatCase>>{{0, {"score none", "---", false}},
                                                                 {1234, {"score", "1234", false}},
                                                                 {-50, {"score negative", "---", true}}})
        check(c, [&, value = value, name = c.name] { return S::BestScoreText(value, name); });
}

TEST(FitInParent, APanelShrinksToTheRoomAndNeverGrows) {
    // The arguments are the panel's width and height, then the room's. The scale is the smaller of
    // the two ratios, capped at 1: here 680/600 and 1232/900 are both above 1, while in the next
    // case 680/900 = 0.756 wins over 1232/600.
    EXPECT_FLOAT_EQ(FitInParent::ScaleToFit(600, 900, 680, 1232), 1) << "portrait: fits as laid out";
    EXPECT_FLOAT_EQ(FitInParent::ScaleToFit(600, 900, 1232, 680), 680.f / 900.f) << "landscape: by height";
    EXPECT_FLOAT_EQ(FitInParent::ScaleToFit(600, 400, 300, 1000), 0.5f) << "narrow: by width";
    // A room of zero would give a scale of zero by the same sum, and the panel would vanish, so it
    // keeps its full size instead.
    EXPECT_FLOAT_EQ(FitInParent::ScaleToFit(600, 900, 0, 0), 1) << "no room measured yet";
}

// Records what the prompt asks of the rating controller.
class RecordingServices : public DialogServices {
  public:
    std::vector<int> ratings;
    void Rate(int stars, const std::string&) override { ratings.push_back(stars); }
};

// The router with its layers, over which the pop-ups open from the packaged templates.
struct PopUpWorld : ::testing::Test {
    engine::App app;
    engine::Node* layer = nullptr;

    // The order matters: the component types are registered first, then the services are
    // installed, and UIControl is added only once its three layers stand under the node. The frame
    // at the end lets the new components run before a test opens anything.
    void SetUp() override {
        ScreenComponents::Register();
        InstallServices();
        // The router launches the win dialog; its layers are all it needs here.
        engine::Node& router = app.CreateNode("UIControl");
        for (const char* name : {"Canvas", "CanvasFloat", "CanvasAd"})
            router.CreateChild(name).AddComponent<engine::Canvas>();
        layer = router.Find("CanvasFloat");
        router.AddComponent<UIControl>();
        app.StepFrames(1, kFrame);
    }
    // A hook for fixtures that need their own services. SetUp calls it, not the constructor, so
    // the derived override is reached, and it runs before the router exists.
    virtual void InstallServices() {}
    template <class Dialog>
    Dialog* Open() {
        // Create can answer null, and that null is passed on for the test to assert. The two
        // frames run either way and give a new dialog time to start and lay itself out.
        auto* dialog = UIDialog::Create<Dialog>(*layer);
        if (dialog) dialog->Show(false);
        app.StepFrames(2, kFrame);
        return dialog;
    }
};

// The game menu takes the safe area although it floats (the other pop-ups cover the whole screen
// with their backdrop), and with no game in play its play button pulses.
TEST_F(PopUpWorld, TheMenuKeepsToTheSafeAreaAndWithoutAGamePulsesItsPlayButton) {
    // 80 px of notch at the top and 60 px of home bar at the bottom (origin at the bottom left).
    app.screen().safeArea = {0, 60, 720, 1140};
    auto* menu = Open<UITipGame>();
    ASSERT_NE(menu, nullptr);
    // The anchors are the safe area as fractions of a 720 by 1280 screen: the bottom is 60/1280
    // and the top (60 + 1140)/1280 = 0.9375. The sides reach the full width.
    EXPECT_FLOAT_EQ(menu->node().anchorMin().x, 0);
    EXPECT_FLOAT_EQ(menu->node().anchorMin().y, 60.f / 1280.f);
    EXPECT_FLOAT_EQ(menu->node().anchorMax().x, 1);
    EXPECT_FLOAT_EQ(menu->node().anchorMax().y, 1200.f / 1280.f);

    engine::Node* play = menu->node().FindDeep("BtnPlay");
    ASSERT_NE(play, nullptr);
    // A pulse passes through its resting size, so a single frame could miss it. The largest scale
    // over one second is kept instead.
    float largest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        app.StepFrames(1, kFrame);
        largest = std::max(largest, play->localScale().x);
    }
    EXPECT_GT(largest, 1.02f) << "the play button pulses while no game is in play";

    // Opened on the same screen with the same safe area, so anchors of 0 and 1 show that this
    // pop-up does not take it.
    auto* options = Open<UITipOption>();
    ASSERT_NE(options, nullptr);
    EXPECT_FLOAT_EQ(options->node().anchorMin().y, 0);
    EXPECT_FLOAT_EQ(options->node().anchorMax().y, 1);
}

TEST_F(PopUpWorld, TheDrawModeNoticeFadesInHoldsFadesOutAndRisesBackToItsPlace) {
    auto* options = Open<UITipOption>();
    ASSERT_NE(options, nullptr);
    engine::Node* notice = options->mCardNumText.Get();
    engine::Text* text = options->textCardNum.Get();
    engine::Image* backdrop = options->imgCardNumText.Get();
    ASSERT_TRUE(notice && text && backdrop);
    // The samples count their time from this call, so no frame may be stepped between it and the
    // loop.
    options->ShowCardNumNotice();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_FLOAT_EQ(text->color().r, 1) << "white text";
    EXPECT_FLOAT_EQ(backdrop->color().r, 0) << "on a black backdrop";
    struct Sample {
        double at;  // seconds since the notice was asked for
        float textAlpha, backdropAlpha;
        float minY, maxY;  // the notice's local height
    };
    // The heights are ranges because the test checks the course of the rise, not its curve. At
    // 0.25 s the limit of 149 stays below the 150 allowed later, so the notice must not have
    // arrived yet, and at 1.3 s both limits are 0, so it must be exactly back.
    const Sample samples[] = {
        {0.0, 0, 0, 0, 0},         // both start transparent, in place
        {0.25, 1, 0.47f, 1, 149},  // faded in, rising
        {0.95, 1, 0.47f, 1, 150},  // held, still rising
        {1.3, 0, 0, 0, 0},         // faded out; the rise over, back in place
    };
    double now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // Sample times are absolute but Advance takes a duration, so the difference is stepped:
        // from 0.25 to 0.95 that is 0.7 s. The first sample advances by nothing and reads the
        // state right after the call.
        app.Advance(s.at - now, kFrame);
        now = s.at;
        EXPECT_NEAR(text->alpha(), s.textAlpha, 0.01);
        EXPECT_NEAR(backdrop->alpha(), s.backdropAlpha, 0.01);
        EXPECT_GE(notice->localPosition().y, s.minY);
        EXPECT_LE(notice->localPosition().y, s.maxY);
    }
}

TEST_F(PopUpWorld, TheGiftNoticeShowsTheCoinsChimesAndClosesByItsButtonNotTheBackKey) {
    // Must stand before the notice is shown, since the chime is checked through the line that
    // PlayAudio logs while it opens.
    LogLines log;
    int closed = 0;
    UIControl::gUIControl()->ShowTipGetGift(
        50, [&] { ++closed; }, false);
    app.StepFrames(2, kFrame);
    engine::Node* gift = app.FindByPath("UIControl/CanvasFloat/UITipGetGift");
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->FindDeep("giftNumText")->GetComponent<engine::Text>()->text(), "+50");
    EXPECT_EQ(log.Count("PlayAudio ui_getgift"), 1);

    // The second that follows is as long as the wait after the button below, which is enough for
    // the notice to close. Finding it still there means the key was ignored, not that closing was
    // under way.
    app.Service<engine::EventSystem>().BackKey();
    app.Advance(1, kFrame);
    ASSERT_NE(app.FindByPath("UIControl/CanvasFloat/UITipGetGift"), nullptr) << "the back key is ignored";
    EXPECT_EQ(closed, 0);

    gift->FindDeep("BtnOk")->GetComponent<UIButton>()->Click();
    app.Advance(1, kFrame);
    EXPECT_EQ(app.FindByPath("UIControl/CanvasFloat/UITipGetGift"), nullptr);
    EXPECT_EQ(closed, 1) << "the close callback runs once the notice has closed";
}

struct RateWorld : PopUpWorld {
    // Built with the fixture, so it exists when SetUp calls InstallServices. The test shares
    // ownership with the installed services and reads the ratings through this pointer.
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();

    void InstallServices() override { DialogServices::Install(services); }
    // Whether the win dialog is open, closing it so the next prompt's hand-over shows afresh.
    bool TakeWinDialog() {
        bool open = false;
        for (PzView* view : UIControl::gUIControl()->OpenDialogsUnder("CanvasFloat")) {
            if (view->node().name() != "UITipWin") continue;
            open = true;
            // Without this, a win dialog left from one round would make the next round's hand-over
            // look successful. The half second below lets the closing finish before the next
            // prompt opens.
            view->Close(false);
        }
        app.Advance(0.5, kFrame);
        return open;
    }
    // Hides the base class's template, so a plain Open() in these tests opens the rating prompt.
    // The template has to be named through PopUpWorld.
    UITipRate* Open() { return PopUpWorld::Open<UITipRate>(); }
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
        // Switching the toggle on is all the input a rating needs. Stars count from 1 and mStars
        // from 0, so star 4 is mStars[3].
        rate->mStars[std::size_t(star - 1)].Get()->SetIsOn(true);
        app.Advance(1, kFrame);
        EXPECT_EQ(log.Count("Starnum: " + std::to_string(star)), 1);
        // Comparing the whole list checks that the prompt rated once and with this star, so a
        // second call would fail too.
        EXPECT_EQ(services->ratings, std::vector<int>{star});
        // The win dialog follows once the prompt has closed.
        EXPECT_TRUE(TakeWinDialog());
        // The recorder lives for the whole test. Without this the second round would find {1, 4},
        // and the check after the close button would find the last star.
        services->ratings.clear();
    }

    UITipRate* rate = Open();
    ASSERT_NE(rate, nullptr);
    int clicked = 0;
    // This callback belongs to the close button's path. It is counted to show that the click
    // arrived, as an empty ratings list alone would also fit a button that did nothing.
    rate->SetClickCallback([&] { ++clicked; });
    LogLines log;
    auto* close = rate->node().FindDeep("CloseDialog")->GetComponent<UIButton>();
    close->Click();
    app.Advance(1, kFrame);
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(services->ratings.empty()) << "closing rates nothing";
    EXPECT_TRUE(TakeWinDialog());
}

}  // namespace
