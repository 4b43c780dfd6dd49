// The consent dialog and the age gate on their packaged templates: what they store, when they open,
// and the age slider's rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ads/core/AdSdk.h"
#include "ads/policy/AdLogicModules.h"
#include "engine/App.h"
#include "engine/anim/Animation.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/ConfigWorld.h"
#include "platform/core/LogLines.h"
#include "platform/dialogs/PlatformAdModules.h"
#include "platform/dialogs/PlatformComponents.h"
#include "platform/dialogs/PzAgeGate.h"
#include "platform/dialogs/UIGDPRConfirmDialog.h"
#include "platform/notifications/NotificationManager.h"
#include "platform/rating/AgeGateController.h"
#include "platform/rating/DataGDPRConfirm.h"
#include "platform/rating/RateController.h"
#include "screens/ScreenComponents.h"
#include "screens/UIControl.h"
#include "screens/dialogs/UIButton.h"
#include "store/PzPlayerPrefs.h"
#include "support/TempDir.h"

using pz::AgeGateController;
using pz::DataGDPRConfirm;
using pz::PzAgeGate;
using pz::UIGDPRConfirmDialog;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A small screen set-up with the three canvases under a UIControl node. Dialogs are opened on
// CanvasAd, and the clock is fixed so that frames are the only thing that moves time.
struct DialogWorld : ::testing::Test {
    engine::App app{testing_support::FixedClock()};
    engine::Node* ad = nullptr;
    testing_support::TempDir dir;

    void SetUp() override {
        // Both sets of components are registered before any node or dialog is built.
        screens::ScreenComponents::Register();
        pz::PlatformComponents::Register();
        engine::Node& router = app.CreateNode("UIControl");
        for (const char* name : {"Canvas", "CanvasFloat", "CanvasAd"})
            router.CreateChild(name).AddComponent<engine::Canvas>();
        ad = router.Find("CanvasAd");
        // Added once its canvases are in place, and given one frame before a test opens anything.
        router.AddComponent<screens::UIControl>();
        app.StepFrames(1, kFrame);
        app.Service<engine::PlatformServices>().SetOpenedUrlLog(dir / "urls.txt");
    }
    // A dialog counts as open for as long as a node of its name is somewhere under the ad canvas,
    // so closing needs frames to finish first.
    bool IsOpen(const std::string& name) { return ad->FindDeep(name) != nullptr; }
    // Gives an empty string as long as no address has been logged, since a missing file yields
    // nothing to read.
    std::string OpenedUrls() const {
        std::ifstream in(dir / "urls.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

}  // namespace

TEST_F(DialogWorld, TheConsentDialogOpensOnlyUntilShownAndStoresTheAnswer) {
    UIGDPRConfirmDialog* dialog = UIGDPRConfirmDialog::Open(nullptr);  // the ad canvas
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->mScrollList.Get(), nullptr);
    EXPECT_FALSE(dialog->mScrollList.Get()->enabled()) << "still until it is on screen";
    app.Advance(1, kFrame);
    EXPECT_TRUE(dialog->mScrollList.Get()->enabled());
    // Being shown is enough to clear the first-show flag. The stored answer is still "agree" at
    // this point and changes when Disagree is clicked.
    EXPECT_FALSE(DataGDPRConfirm::Instance()->GetGDPRFirstShow());
    EXPECT_EQ(data::PzPlayerPrefs::GetString("GDPRConfirm", ""), R"({"agree":true,"firstShow":false})");

    dialog->mDisagreeBtn.Get()->Click();
    app.Advance(1, kFrame);
    EXPECT_FALSE(IsOpen("UIGDPRConfirmDialog"));
    EXPECT_FALSE(DataGDPRConfirm::Instance()->GetGDPRAgreeState());
    EXPECT_EQ(UIGDPRConfirmDialog::Open(ad), nullptr) << "shown once";

    // Setting the flag again lets the dialog open a second time. The stored answer is now
    // "disagree", so the last check proves that the Agree button wrote it.
    DataGDPRConfirm::Instance()->SetGDPRFirstShow(true);
    dialog = UIGDPRConfirmDialog::Open(ad);
    ASSERT_NE(dialog, nullptr);
    app.Advance(1, kFrame);
    dialog->mAgreeBtn.Get()->Click();
    app.Advance(1, kFrame);
    EXPECT_TRUE(DataGDPRConfirm::Instance()->GetGDPRAgreeState());
}

TEST_F(DialogWorld, WithAnAgeStoredTheGateRunsTheCallbackAtOnceAndOpensNothing) {
    AgeGateController::Instance()->SetUserAge(30);
    int confirmed = 0;
    // The callback runs inside this call and the result is null, so a caller must not count on
    // getting a gate back.
    EXPECT_EQ(PzAgeGate::ShowAgeGate(*ad, "", [&] { ++confirmed; }), nullptr);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(IsOpen("PzAgeGate"));
}

TEST_F(DialogWorld, TheAgeSliderTruncatesTrackClicksClampAndConfirmingNoAgeShakes) {
    int confirmed = 0;
    PzAgeGate* gate = PzAgeGate::ShowAgeGate(*ad, "https://example.com/privacy", [&] { ++confirmed; });
    ASSERT_NE(gate, nullptr);
    app.Advance(1, kFrame);
    engine::Slider* slider = gate->uiSlider.Get();
    screens::UIButton* confirm = gate->uiConfirmBtn.Get();
    ASSERT_TRUE(slider);
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(gate->uiAgeText.Get());
    ASSERT_TRUE(gate->uiShakeAni.Get());
    EXPECT_FALSE(confirm->interactable);
    EXPECT_EQ(gate->uiAgeText.Get()->text(), "0");

    // The age is the value times 100 with the fraction cut off: 0.255 gives 25 and 0.999 gives 99,
    // so 100 needs the very end of the slider. 0.004 gives 0, which counts as no age and keeps the
    // button off.
    struct Case {
        float value;
        int age;
    } cases[] = {{0.004f, 0}, {0.255f, 25}, {0.999f, 99}, {1, 100}, {0.5f, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        slider->SetValue(c.value);
        EXPECT_EQ(gate->age, c.age);
        EXPECT_EQ(gate->uiAgeText.Get()->text(), std::to_string(c.age));
        EXPECT_EQ(confirm->interactable, c.age != 0);
    }

    // Clicks on the track, in its own space: clamped to its ends.
    engine::Node* track = slider->node().Find("Background");
    ASSERT_NE(track, nullptr);
    // The track runs from -250 to 250, so the value is 0.5 + x / 500: 125 gives 0.75. 300 and -300
    // lie beyond the ends and are held at 1 and 0.
    for (auto [x, value] : {std::pair{300.f, 1.f}, {-300.f, 0.f}, {0.f, 0.5f}, {125.f, 0.75f}}) {
        SCOPED_TRACE(x);
        engine::PointerEventData click;
        // The event carries a position outside the track's own space, so the local point is
        // transformed first and the test does not depend on where the layout puts the track.
        click.position = track->TransformPoint({x, 0});
        gate->OnBackgroundClick(click);
        EXPECT_NEAR(slider->value(), value, 1e-4);
    }

    // Back to age 0. OnConfirm is called directly because the button is not interactable at this
    // age.
    slider->SetValue(0.004f);
    gate->OnConfirm();
    EXPECT_TRUE(gate->uiShakeAni.Get()->IsPlaying("Shake"));
    // Takes the animation well past 0.05 seconds, so the lower time after the second call can only
    // come from a restart.
    app.Advance(0.1, kFrame);
    gate->OnConfirm();  // again while shaking: from the start
    EXPECT_LT(gate->uiShakeAni.Get()->time(), 0.05f);
    // A refused confirmation neither runs the callback nor stores an age.
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(AgeGateController::Instance()->GetUserAge(), 0);

    gate->OnPrivacy();
    EXPECT_EQ(OpenedUrls(), "https://example.com/privacy\n");

    // 0.12 gives age 12, which turns the button on, so this time the click goes through the button
    // itself.
    slider->SetValue(0.12f);
    confirm->Click();
    app.Advance(1, kFrame);
    EXPECT_EQ(AgeGateController::Instance()->GetUserAge(), 12);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(IsOpen("PzAgeGate"));
}

TEST_F(DialogWorld, TheAdPolicysModulesStartTheRemindersOpenTheConsentDialogAndReadTheRatedFlag) {
    // Puts the platform's modules behind AdLogicModules::Current(), which the calls below go
    // through.
    pz::PlatformAdModules::Install();
    pz::AdSdk* sdk = pz::AdSdk::Instance();
    ASSERT_NE(sdk, nullptr);
    EXPECT_FALSE(sdk->IsUserRated());
    pz::RateController::Instance()->Rate(3, "");
    EXPECT_TRUE(sdk->IsUserRated()) << "ads waiting for a rating may start";

    // The switch is captured by reference, so changing it later reaches the reminders without
    // another InitNotifications.
    bool on = false;
    pz::AdLogicModules::Current().InitNotifications([&] { return on; });
    pz::NotificationManager* reminders = pz::NotificationManager::Instance();
    EXPECT_TRUE(reminders->ready);
    EXPECT_FALSE(reminders->IsNtfOn());
    on = true;
    EXPECT_TRUE(reminders->IsNtfOn()) << "the switch is asked afresh";

    pz::AdLogicModules::Current().ShowGDPRDialog(*ad);
    EXPECT_TRUE(IsOpen("UIGDPRConfirmDialog"));
}
